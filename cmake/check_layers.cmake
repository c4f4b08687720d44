# The folders of src/ form layers that include one way only: the XML
# documents at the bottom, then the rules, the event catalogue and sink, the
# settings, the adapters (materials, geometry, zones, each on the ones
# before it), and the run with its entry on top. A source that includes a
# header of its own layer or of a lower one is fine; any other include of
# src/ fails the build.
#
#   cmake -DQORBB_SOURCE_DIR=<src> [-DQORBB_STAMP=<file>] -P check_layers.cmake
if(NOT QORBB_SOURCE_DIR)
  message(FATAL_ERROR "check_layers.cmake needs QORBB_SOURCE_DIR")
endif()
set(layers xml rules events settings materials geometry zones run)
file(GLOB_RECURSE sources RELATIVE ${QORBB_SOURCE_DIR}
     ${QORBB_SOURCE_DIR}/*.h ${QORBB_SOURCE_DIR}/*.cpp ${QORBB_SOURCE_DIR}/*.inc)
set(upward "")
foreach(source IN LISTS sources)
  string(REGEX MATCH "^[^/]+" folder "${source}")
  list(FIND layers "${folder}" own)
  if(own EQUAL -1)
    list(APPEND upward "${source}: the folder ${folder} is in no layer")
    continue()
  endif()
  file(STRINGS ${QORBB_SOURCE_DIR}/${source} includes REGEX "^[ \t]*#[ \t]*include[ \t]+\"[^/\"]+/")
  foreach(line IN LISTS includes)
    string(REGEX REPLACE "^[ \t]*#[ \t]*include[ \t]+\"([^/\"]+)/.*$" "\\1" target "${line}")
    list(FIND layers "${target}" other)
    if(other GREATER own)
      string(STRIP "${line}" line)
      list(APPEND upward "${source}: ${line} reaches up from ${folder} into ${target}")
    endif()
  endforeach()
endforeach()
if(upward)
  list(JOIN upward "\n  " text)
  message(FATAL_ERROR "includes against the layers of src/ (${layers}):\n  ${text}")
endif()
if(QORBB_STAMP)
  file(WRITE ${QORBB_STAMP} "layers hold\n")
endif()
