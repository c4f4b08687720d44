# The report command's tests: they run the library on the example as a host
# does, then read the written files back with the report.
if(NOT TARGET qorbb_report)
  add_subdirectory(${PROJECT_SOURCE_DIR}/cli/report ${CMAKE_BINARY_DIR}/cli/report)
endif()
add_executable(qorbb_report_tests
  ${CMAKE_CURRENT_LIST_DIR}/report_tests.cpp
  ${CMAKE_CURRENT_LIST_DIR}/page_tests.cpp
  ${CMAKE_CURRENT_LIST_DIR}/command_line_tests.cpp
  ${CMAKE_CURRENT_LIST_DIR}/units_tests.cpp
  ${CMAKE_CURRENT_LIST_DIR}/outputs_tests.cpp
  ${CMAKE_CURRENT_LIST_DIR}/save_fault_tests.cpp
  ${CMAKE_CURRENT_LIST_DIR}/editions_tests.cpp)
find_package(nlohmann_json 3 REQUIRED)
target_compile_definitions(qorbb_report_tests PRIVATE
  QORBB_SETTINGS_DIR="${QORBB_TEST_DRIVE}${PROJECT_SOURCE_DIR}/data/settings")
target_link_libraries(qorbb_report_tests PRIVATE qorbb_report qorbb::qorbb qorbb_test_support GTest::gtest_main
                      nlohmann_json::nlohmann_json)
if(TARGET qorbb_cli)
  target_compile_definitions(qorbb_report_tests PRIVATE QORBB_CLI="${QORBB_TEST_DRIVE}$<TARGET_FILE:qorbb_cli>")
  add_dependencies(qorbb_report_tests qorbb_cli)
endif()
gtest_discover_tests(qorbb_report_tests DISCOVERY_TIMEOUT 60 PROPERTIES TIMEOUT 180)
