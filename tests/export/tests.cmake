# The gbXML export: the baseline polygons as tables of shapes, and whole
# exports of the public gbXML models, imported, run and read back.
if(TARGET qorbb_export)
  if(NOT TARGET qorbb_report)
    add_subdirectory(${PROJECT_SOURCE_DIR}/cli/report ${CMAKE_BINARY_DIR}/cli/report)
  endif()
  add_executable(qorbb_export_tests
    ${CMAKE_CURRENT_LIST_DIR}/polygon_cases.cpp
    ${CMAKE_CURRENT_LIST_DIR}/export_cases.cpp)
  target_link_libraries(qorbb_export_tests PRIVATE
    qorbb_export qorbb_import qorbb_report qorbb::qorbb qorbb_test_support GTest::gtest_main)
  target_compile_definitions(qorbb_export_tests PRIVATE
    QORBB_SETTINGS_DIR="${QORBB_TEST_DRIVE}${PROJECT_SOURCE_DIR}/data/settings")
  gtest_discover_tests(qorbb_export_tests DISCOVERY_TIMEOUT 60 PROPERTIES TIMEOUT 300)
endif()
