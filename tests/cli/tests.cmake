# Tests of the command-line host and of the installed package.
if(TARGET qorbb_cli)
  add_executable(qorbb_cli_tests
    ${CMAKE_CURRENT_LIST_DIR}/command_line_cases.cpp)
  find_package(nlohmann_json 3 REQUIRED)
  target_link_libraries(qorbb_cli_tests PRIVATE qorbb_cli_core qorbb_test_support GTest::gtest_main
                        nlohmann_json::nlohmann_json)
  target_compile_definitions(qorbb_cli_tests PRIVATE
    QORBB_CLI="${QORBB_TEST_DRIVE}$<TARGET_FILE:qorbb_cli>")
  add_dependencies(qorbb_cli_tests qorbb_cli)
  gtest_discover_tests(qorbb_cli_tests DISCOVERY_TIMEOUT 60)

  # Installs this build into a scratch prefix and builds hosts against it.
  if(WIN32 AND CMAKE_CROSSCOMPILING)
    # The same for the Windows package, its DLLs' exports and imports and
    # its ZIP, with the hosts under Wine.
    add_test(NAME cli.installed_windows_package
      COMMAND sh ${PROJECT_SOURCE_DIR}/tests/windows/install_check.sh
              ${PROJECT_BINARY_DIR} ${PROJECT_SOURCE_DIR} ${CMAKE_TOOLCHAIN_FILE} ${QORBB_WINE})
    set_tests_properties(cli.installed_windows_package PROPERTIES TIMEOUT 300)
  elseif(NOT WIN32)
    add_test(NAME cli.installed_package
      COMMAND sh ${CMAKE_CURRENT_LIST_DIR}/install_check.sh
              ${PROJECT_BINARY_DIR} ${PROJECT_SOURCE_DIR} ${CMAKE_C_COMPILER} ${QORBB_SANITIZE})
    set_tests_properties(cli.installed_package PROPERTIES TIMEOUT 300)
  endif()
endif()
