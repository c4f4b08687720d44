# The gbXML export: the baseline polygons as tables of shapes, and whole
# exports of the public gbXML models, imported, run and read back.
if(TARGET qorbb_export)
  add_executable(qorbb_export_tests
    ${CMAKE_CURRENT_LIST_DIR}/polygon_cases.cpp)
  target_link_libraries(qorbb_export_tests PRIVATE qorbb_export qorbb_test_support GTest::gtest_main)
  gtest_discover_tests(qorbb_export_tests DISCOVERY_TIMEOUT 60 PROPERTIES TIMEOUT 300)
endif()
