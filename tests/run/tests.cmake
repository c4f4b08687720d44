# Stand-in simulation cores for the failure paths of the core call, built
# from one source with different behaviours, and the paths that the API
# tests load: these, the sample core and a file that is no library.
set(qorbb_test_cores
  create_fails "CORE_CREATE_RESULT=5"
  run_fails    "CORE_RUN_RESULTS=0,1,7,0"
  no_run       "CORE_WITHOUT_RUN"
  no_destroy   "CORE_WITHOUT_DESTROY"
  no_create    "CORE_WITHOUT_CREATE"
  partial      "CORE_WRITE_MASK=0xB"
  calls_run    "CORE_CALLS_RUN"
  exits        "CORE_RUN_EXITS"
  crashes      "CORE_RUN_CRASHES")
set(qorbb_core_paths
  "QORBB_NOT_A_LIBRARY=\"${QORBB_TEST_DRIVE}${CMAKE_CURRENT_LIST_DIR}/cores/not_a_library.txt\"")
while(qorbb_test_cores)
  list(POP_FRONT qorbb_test_cores core_name core_definition)
  set(core_target qorbb_test_core_${core_name})
  add_library(${core_target} MODULE ${CMAKE_CURRENT_LIST_DIR}/cores/test_core.c)
  target_compile_definitions(${core_target} PRIVATE ${core_definition})
  target_link_libraries(${core_target} PRIVATE LibXml2::LibXml2)
  add_dependencies(qorbb_api_tests ${core_target})
  string(TOUPPER ${core_name} core_macro)
  list(APPEND qorbb_core_paths "QORBB_TEST_CORE_${core_macro}=\"${QORBB_TEST_DRIVE}$<TARGET_FILE:${core_target}>\"")
endwhile()
if(TARGET qorbb_sample_core)
  add_dependencies(qorbb_api_tests qorbb_sample_core)
  list(APPEND qorbb_core_paths "QORBB_SAMPLE_CORE=\"${QORBB_TEST_DRIVE}$<TARGET_FILE:qorbb_sample_core>\"")
endif()
target_compile_definitions(qorbb_api_tests PRIVATE ${qorbb_core_paths})
# The command's tests run jobs whose cores end their process.
if(TARGET qorbb_cli_tests)
  target_compile_definitions(qorbb_cli_tests PRIVATE ${qorbb_core_paths})
  add_dependencies(qorbb_cli_tests qorbb_test_core_exits qorbb_test_core_crashes)
endif()

# Hosts that parse XML themselves or call from several threads; also the
# program of the ThreadSanitizer build.
add_executable(qorbb_host_tests ${CMAKE_CURRENT_LIST_DIR}/hosts.cpp)
target_link_libraries(qorbb_host_tests PRIVATE qorbb::qorbb qorbb_test_support GTest::gtest_main)
gtest_discover_tests(qorbb_host_tests DISCOVERY_TIMEOUT 60)

# A run of the benchmark generator's 100,000-part model killed at several
# points; built where the benchmark tools are.
if(TARGET qorbb_bench_tools)
  add_executable(qorbb_kill_tests ${CMAKE_CURRENT_LIST_DIR}/kill.cpp)
  target_link_libraries(qorbb_kill_tests PRIVATE qorbb::qorbb qorbb_bench_tools qorbb_test_support GTest::gtest_main)
  gtest_discover_tests(qorbb_kill_tests DISCOVERY_TIMEOUT 60 PROPERTIES TIMEOUT 300)
endif()

# The longest tests, the 1,000-run endurance test and the killed runs, get a
# high cost, so that a parallel ctest starts them first instead of leaving
# them to hold up the end of the suite. The file is read after the test
# programs have listed their tests.
# (ctest passes over a name that is no test of this build.)
file(WRITE ${CMAKE_CURRENT_BINARY_DIR}/qorbb_test_costs.cmake
  "set_tests_properties(Endurance.ThousandRunsKeepMemoryFlatAndLogsIdentical "
  "KilledRun.EveryXmlFileParsesAfterSigkill PROPERTIES COST 1000)\n")
set_property(DIRECTORY APPEND PROPERTY TEST_INCLUDE_FILES ${CMAKE_CURRENT_BINARY_DIR}/qorbb_test_costs.cmake)

# The shared library exports QORBB_run and nothing else (the Windows DLL's
# export table is checked by the Windows suite).
if(NOT WIN32 AND CMAKE_NM)
  add_test(NAME SharedLibrary.ExportsOnlyQORBB_run
           COMMAND sh ${CMAKE_CURRENT_LIST_DIR}/exports_check.sh ${CMAKE_NM} $<TARGET_FILE:qorbb>)
endif()
