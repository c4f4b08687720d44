# The gbXML import: its reading rules as tables of numbers, and whole imports
# of the public gbXML models, run through the library and read back by the
# report.
if(TARGET qorbb_import)
  if(NOT TARGET qorbb_report)
    add_subdirectory(${PROJECT_SOURCE_DIR}/cli/report ${CMAKE_BINARY_DIR}/cli/report)
  endif()
  add_executable(qorbb_import_tests
    ${CMAKE_CURRENT_LIST_DIR}/rules_cases.cpp
    ${CMAKE_CURRENT_LIST_DIR}/bad_input_cases.cpp
    ${CMAKE_CURRENT_LIST_DIR}/model_cases.cpp
    ${CMAKE_CURRENT_LIST_DIR}/record_cases.cpp)
  target_link_libraries(qorbb_import_tests PRIVATE
    qorbb_import qorbb_report qorbb::qorbb qorbb_test_support GTest::gtest_main)
  target_compile_definitions(qorbb_import_tests PRIVATE
    QORBB_SETTINGS_DIR="${QORBB_TEST_DRIVE}${PROJECT_SOURCE_DIR}/data/settings")
  if(TARGET qorbb_cli)
    target_compile_definitions(qorbb_import_tests PRIVATE QORBB_CLI="${QORBB_TEST_DRIVE}$<TARGET_FILE:qorbb_cli>")
    add_dependencies(qorbb_import_tests qorbb_cli)
  endif()
  gtest_discover_tests(qorbb_import_tests DISCOVERY_TIMEOUT 60 PROPERTIES TIMEOUT 180)
endif()
