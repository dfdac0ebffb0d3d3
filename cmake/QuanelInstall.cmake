# Install rules and packaging: the shared library with its soname, the
# header, the tool, a CMake package (find_package(Quanel) -> Quanel::quanel),
# a pkg-config file, and a Debian package through `cpack -G DEB`.
include(GNUInstallDirs)
include(CMakePackageConfigHelpers)

target_include_directories(quanel INTERFACE
  $<BUILD_INTERFACE:${PROJECT_SOURCE_DIR}/include>
  $<INSTALL_INTERFACE:${CMAKE_INSTALL_INCLUDEDIR}>)

install(TARGETS quanel EXPORT QuanelTargets
  LIBRARY DESTINATION ${CMAKE_INSTALL_LIBDIR}
  ARCHIVE DESTINATION ${CMAKE_INSTALL_LIBDIR}
  RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
install(FILES ${PROJECT_SOURCE_DIR}/include/quanel.h DESTINATION ${CMAKE_INSTALL_INCLUDEDIR})
if(TARGET quanel-density)
  install(TARGETS quanel-density RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
endif()

set(config_dir ${CMAKE_INSTALL_LIBDIR}/cmake/Quanel)
install(EXPORT QuanelTargets NAMESPACE Quanel:: FILE QuanelTargets.cmake DESTINATION ${config_dir})
configure_package_config_file(${CMAKE_CURRENT_LIST_DIR}/QuanelConfig.cmake.in
  ${PROJECT_BINARY_DIR}/QuanelConfig.cmake INSTALL_DESTINATION ${config_dir})
write_basic_package_version_file(${PROJECT_BINARY_DIR}/QuanelConfigVersion.cmake
  COMPATIBILITY SameMajorVersion)
install(FILES ${PROJECT_BINARY_DIR}/QuanelConfig.cmake ${PROJECT_BINARY_DIR}/QuanelConfigVersion.cmake
  DESTINATION ${config_dir})

# The pkg-config file finds its prefix from its own place, so the installed
# tree (and the Debian package) can sit under any prefix.
file(RELATIVE_PATH QUANEL_PC_TO_PREFIX /${CMAKE_INSTALL_LIBDIR}/pkgconfig /)
configure_file(${CMAKE_CURRENT_LIST_DIR}/quanel.pc.in ${PROJECT_BINARY_DIR}/quanel.pc @ONLY)
install(FILES ${PROJECT_BINARY_DIR}/quanel.pc DESTINATION ${CMAKE_INSTALL_LIBDIR}/pkgconfig)

set(CPACK_PACKAGE_NAME quanel)
set(CPACK_PACKAGE_VENDOR "quanel developers")
set(CPACK_PACKAGE_CONTACT "quanel developers <quanel@localhost>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "Liquid densities of six pure fluids from Helmholtz equations of state")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION science)
set(CPACK_DEBIAN_PACKAGE_DEPENDS "libc6")
# Adds the shlibs file and the ldconfig trigger for libquanel.so.1.
set(CPACK_DEBIAN_PACKAGE_GENERATE_SHLIBS ON)
include(CPack)
