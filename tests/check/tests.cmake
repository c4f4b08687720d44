# The name check of written models, and whole runs whose written names must
# all resolve: the example office and generated models with semiheated blocks
# bordering blocks of other material files.
add_executable(qorbb_check_tests ${CMAKE_CURRENT_LIST_DIR}/name_check_cases.cpp)
target_link_libraries(qorbb_check_tests PRIVATE qorbb_check qorbb_model_generator qorbb_test_support
                                                GTest::gtest_main)
gtest_discover_tests(qorbb_check_tests DISCOVERY_TIMEOUT 60)
