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

# pkg-config paths relative to the prefix the package ends up in.
if(IS_ABSOLUTE "${CMAKE_INSTALL_LIBDIR}")
  set(QORBB_PC_LIBDIR "${CMAKE_INSTALL_LIBDIR}")
else()
  set(QORBB_PC_LIBDIR "\${prefix}/${CMAKE_INSTALL_LIBDIR}")
endif()
if(IS_ABSOLUTE "${CMAKE_INSTALL_INCLUDEDIR}")
  set(QORBB_PC_INCLUDEDIR "${CMAKE_INSTALL_INCLUDEDIR}")
else()
  set(QORBB_PC_INCLUDEDIR "\${prefix}/${CMAKE_INSTALL_INCLUDEDIR}")
endif()
configure_file(${PROJECT_SOURCE_DIR}/cmake/qorbb.pc.in ${PROJECT_BINARY_DIR}/qorbb.pc @ONLY)
install(FILES ${PROJECT_BINARY_DIR}/qorbb.pc DESTINATION ${CMAKE_INSTALL_LIBDIR}/pkgconfig)
