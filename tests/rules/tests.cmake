# The shipped settings files against the tables they are generated from.
find_package(Python3 REQUIRED COMPONENTS Interpreter)

add_test(NAME rules.generated_settings_match_their_tables
  COMMAND sh ${CMAKE_CURRENT_LIST_DIR}/generated_settings_check.sh ${Python3_EXECUTABLE} ${PROJECT_SOURCE_DIR})
