# libxml2 stays behind src/xml: one translation unit includes every header of
# the library but src/xml/libxml.h and does not compile if any of them brings
# in libxml2.
file(GLOB qorbb_library_headers CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/src/*/*.h)
list(FILTER qorbb_library_headers EXCLUDE REGEX "/src/xml/libxml\\.h$")
set(qorbb_header_check "")
foreach(header IN LISTS qorbb_library_headers)
  string(APPEND qorbb_header_check "#include \"${header}\"\n")
endforeach()
string(APPEND qorbb_header_check
       "#ifdef LIBXML_VERSION\n#error \"a header of the library outside src/xml brings in libxml2\"\n#endif\n")
file(CONFIGURE OUTPUT ${CMAKE_CURRENT_BINARY_DIR}/headers_without_libxml.cpp CONTENT "${qorbb_header_check}")
add_library(qorbb_headers_without_libxml OBJECT ${CMAKE_CURRENT_BINARY_DIR}/headers_without_libxml.cpp)
target_link_libraries(qorbb_headers_without_libxml PRIVATE qorbb_internal)

# The layer check of the build fails on an include that reaches up from one
# folder of src/ into a higher one.
add_test(NAME Layers.UpwardIncludeFailsTheCheck
         COMMAND ${CMAKE_COMMAND} -DQORBB_SOURCE_DIR=${PROJECT_SOURCE_DIR}/tests/fixtures/layers/upward
                 -P ${PROJECT_SOURCE_DIR}/cmake/check_layers.cmake)
set_tests_properties(Layers.UpwardIncludeFailsTheCheck PROPERTIES
  PASS_REGULAR_EXPRESSION "geometry/part.h: #include \"run/run_context.h\" reaches up from geometry into run")
