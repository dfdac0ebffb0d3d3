# SPDX-License-Identifier: MIT
# Install rules and packaging.
#
# Linux: the two shared libraries with their sonames, the headers, the tool,
# a CMake package (find_package(Quanel) -> Quanel::quanel, Quanel::quanel_ext,
# which links Quanel::quanel too),
# pkg-config files and, in a component installed only into the Debian
# package, the Python package.  `cpack -G DEB` in the build folder makes one
# Debian package per component:
#   libquanel1      Runtime      libquanel.so.1, libquanel-ext.so.1
#   libquanel-dev   Development  headers, quanel.cdef, unversioned links, CMake
#                                package, .pc
#   quanel-tools    Tools        quanel-density and its manual page
#   python3-quanel  Python       quanel in the system's dist-packages
#
# Windows: `cpack -G ZIP` makes quanel-<version>-win32.zip or -win64.zip with
# both DLLs, both headers, the Excel module and the declarations for VBA and
# Python's ctypes of that bitness.
include(GNUInstallDirs)

foreach(library quanel quanel_ext)
  target_include_directories(${library} INTERFACE
    $<BUILD_INTERFACE:${PROJECT_SOURCE_DIR}/include>
    $<INSTALL_INTERFACE:${CMAKE_INSTALL_INCLUDEDIR}>)
endforeach()
set(quanel_headers ${PROJECT_SOURCE_DIR}/include/quanel.h ${PROJECT_SOURCE_DIR}/include/quanel_ext.h)
set(CPACK_PACKAGE_NAME quanel)
set(CPACK_PACKAGE_VENDOR "quanel developers")

if(WIN32)
  include(${CMAKE_CURRENT_LIST_DIR}/QuanelWindowsArchive.cmake)
  return()
endif()

include(CMakePackageConfigHelpers)

# Shared libraries are not executable (Debian policy); the unversioned link
# belongs to the development files.
install(TARGETS quanel quanel_ext EXPORT QuanelTargets
  LIBRARY DESTINATION ${CMAKE_INSTALL_LIBDIR}
    COMPONENT Runtime NAMELINK_COMPONENT Development
    PERMISSIONS OWNER_READ OWNER_WRITE GROUP_READ WORLD_READ)
install(FILES ${quanel_headers} DESTINATION ${CMAKE_INSTALL_INCLUDEDIR} COMPONENT Development)
install(FILES ${QUANEL_CDEF} DESTINATION ${CMAKE_INSTALL_DATAROOTDIR}/quanel COMPONENT Development)
if(TARGET quanel-density)
  install(TARGETS quanel-density RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR} COMPONENT Tools)
  # The manual page, compressed as Debian wants it (man reads either).
  set(man_page ${PROJECT_BINARY_DIR}/cli/quanel-density.1)
  find_program(QUANEL_GZIP gzip)
  if(QUANEL_GZIP)
    file(COPY ${man_page} DESTINATION ${PROJECT_BINARY_DIR}/man)
    execute_process(COMMAND ${QUANEL_GZIP} -9nf ${PROJECT_BINARY_DIR}/man/quanel-density.1 RESULT_VARIABLE failed)
    if(failed)
      message(FATAL_ERROR "gzip failed on ${PROJECT_BINARY_DIR}/man/quanel-density.1")
    endif()
    set(man_page ${PROJECT_BINARY_DIR}/man/quanel-density.1.gz)
  endif()
  install(FILES ${man_page} DESTINATION ${CMAKE_INSTALL_MANDIR}/man1 COMPONENT Tools)
endif()

set(config_dir ${CMAKE_INSTALL_LIBDIR}/cmake/Quanel)
install(EXPORT QuanelTargets NAMESPACE Quanel:: FILE QuanelTargets.cmake DESTINATION ${config_dir}
  COMPONENT Development)
configure_package_config_file(${CMAKE_CURRENT_LIST_DIR}/QuanelConfig.cmake.in
  ${PROJECT_BINARY_DIR}/QuanelConfig.cmake INSTALL_DESTINATION ${config_dir})
write_basic_package_version_file(${PROJECT_BINARY_DIR}/QuanelConfigVersion.cmake
  COMPATIBILITY SameMajorVersion)
install(FILES ${PROJECT_BINARY_DIR}/QuanelConfig.cmake ${PROJECT_BINARY_DIR}/QuanelConfigVersion.cmake
  DESTINATION ${config_dir} COMPONENT Development)

# The pkg-config files find their prefix from their own place, so the
# installed tree (and the Debian package) can sit under any prefix.
file(RELATIVE_PATH QUANEL_PC_TO_PREFIX /${CMAKE_INSTALL_LIBDIR}/pkgconfig /)
string(REGEX REPLACE "/$" "" QUANEL_PC_TO_PREFIX "${QUANEL_PC_TO_PREFIX}")
foreach(pc quanel quanel-ext)
  configure_file(${CMAKE_CURRENT_LIST_DIR}/${pc}.pc.in ${PROJECT_BINARY_DIR}/${pc}.pc @ONLY)
  install(FILES ${PROJECT_BINARY_DIR}/${pc}.pc DESTINATION ${CMAKE_INSTALL_LIBDIR}/pkgconfig COMPONENT Development)
endforeach()

# The pure-Python package, for the system's Python only: it loads
# libquanel.so.1 through the dynamic loader.  Not part of a plain
# `cmake --install`.
# Its version is configured from the project's.
file(GLOB quanel_python_files ${PROJECT_SOURCE_DIR}/python/quanel/*.py)
configure_file(${PROJECT_SOURCE_DIR}/python/quanel/_version_generated.py.in
  ${PROJECT_BINARY_DIR}/python/_version_generated.py @ONLY)
install(FILES ${quanel_python_files} ${PROJECT_BINARY_DIR}/python/_version_generated.py
  DESTINATION lib/python3/dist-packages/quanel COMPONENT Python EXCLUDE_FROM_ALL)

include(${CMAKE_CURRENT_LIST_DIR}/QuanelDebian.cmake)
