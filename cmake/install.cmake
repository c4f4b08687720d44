# Installs the shared library, its header, the command line, a CMake package
# (find_package(qorbb) gives qorbb::qorbb) and a pkg-config file (qorbb.pc).
include(CMakePackageConfigHelpers)

set(QORBB_INSTALL_CMAKEDIR ${CMAKE_INSTALL_LIBDIR}/cmake/qorbb)

install(TARGETS qorbb EXPORT qorbbTargets
  LIBRARY DESTINATION ${CMAKE_INSTALL_LIBDIR}
  RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR}
  ARCHIVE DESTINATION ${CMAKE_INSTALL_LIBDIR})
install(FILES ${PROJECT_SOURCE_DIR}/include/qorbb/qorbb.h
  DESTINATION ${CMAKE_INSTALL_INCLUDEDIR}/qorbb)
if(TARGET qorbb_cli)
  install(TARGETS qorbb_cli RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
  install(FILES ${QORBB_SETTINGS_FILES} ${PROJECT_SOURCE_DIR}/data/settings/SOURCES.md
    DESTINATION ${CMAKE_INSTALL_DATADIR}/qorbb)
endif()

install(EXPORT qorbbTargets
  NAMESPACE qorbb::
  FILE qorbbTargets.cmake
  DESTINATION ${QORBB_INSTALL_CMAKEDIR})
configure_package_config_file(${PROJECT_SOURCE_DIR}/cmake/qorbbConfig.cmake.in
  ${PROJECT_BINARY_DIR}/qorbbConfig.cmake
  INSTALL_DESTINATION ${QORBB_INSTALL_CMAKEDIR})
write_basic_package_version_file(${PROJECT_BINARY_DIR}/qorbbConfigVersion.cmake
  COMPATIBILITY SameMajorVersion)
install(FILES ${PROJECT_BINARY_DIR}/qorbbConfig.cmake ${PROJECT_BINARY_DIR}/qorbbConfigVersion.cmake
  DESTINATION ${QORBB_INSTALL_CMAKEDIR})

# The pkg-config file finds its prefix from where it lies, so the package
# can be installed with any --prefix and moved afterwards.
if(IS_ABSOLUTE "${CMAKE_INSTALL_LIBDIR}")
  set(QORBB_PC_PREFIX "${CMAKE_INSTALL_PREFIX}")
else()
  file(RELATIVE_PATH QORBB_PC_UP "/qorbb/${CMAKE_INSTALL_LIBDIR}/pkgconfig" "/qorbb")
  string(REGEX REPLACE "/$" "" QORBB_PC_UP "${QORBB_PC_UP}")
  set(QORBB_PC_PREFIX "\${pcfiledir}/${QORBB_PC_UP}")
endif()
foreach(dir LIBDIR INCLUDEDIR)
  if(IS_ABSOLUTE "${CMAKE_INSTALL_${dir}}")
    set(QORBB_PC_${dir} "${CMAKE_INSTALL_${dir}}")
  else()
    set(QORBB_PC_${dir} "\${prefix}/${CMAKE_INSTALL_${dir}}")
  endif()
endforeach()
configure_file(${PROJECT_SOURCE_DIR}/cmake/qorbb.pc.in ${PROJECT_BINARY_DIR}/qorbb.pc @ONLY)
install(FILES ${PROJECT_BINARY_DIR}/qorbb.pc DESTINATION ${CMAKE_INSTALL_LIBDIR}/pkgconfig)

# On Windows, `cpack -G ZIP` (or the package target) makes a ZIP of the
# installed files: bin/ with qorbb.exe, qorbb.dll and the sample core,
# include/, lib/ with the import library and the CMake package, share/;
# the programs and DLLs stripped.
if(WIN32)
  set(CPACK_GENERATOR ZIP)
  set(CPACK_PACKAGE_NAME qorbb)
  set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
  set(CPACK_PACKAGE_FILE_NAME qorbb-${PROJECT_VERSION}-windows-x86_64)
  set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "ASHRAE 90.1 baseline building envelope")
  # The programs and DLLs without their debug information, which would make
  # them several times their size.
  set(CPACK_STRIP_FILES ON)
  include(CPack)
endif()
