# SPDX-License-Identifier: MIT
# The Debian packages, one per install component, from `cpack -G DEB` in a
# Release build folder.  Each carries the copyright file, the changelog and a
# README in /usr/share/doc/<package>; the dependencies come from dpkg-shlibdeps,
# the binaries are stripped.
set(QUANEL_MAINTAINER "quanel developers <quanel-developers@example.org>"
  CACHE STRING "Maintainer of the Debian packages: name <address>")
set(QUANEL_DEBIAN_CHANGELOG_DATE "Wed, 23 Dec 2026 12:00:00 +0000"
  CACHE STRING "Date of the Debian changelog entry of this version (RFC 5322)")

set(deb_runtime libquanel${PROJECT_VERSION_MAJOR})
set(deb_packages_Runtime ${deb_runtime})
set(deb_packages_Development libquanel-dev)
set(deb_packages_Tools quanel-tools)
set(deb_packages_Python python3-quanel)

# One copyright file (machine-readable, the licence text from LICENSE) and
# one changelog, compressed as Debian compresses them, for every package.
file(READ ${PROJECT_SOURCE_DIR}/LICENSE licence)
string(REGEX REPLACE "\n+$" "" licence "${licence}")
string(REGEX MATCH "^[^\n]*" licence_title "${licence}")
string(REGEX MATCH "Copyright \\(c\\) ([^\n]*)" _ "${licence}")
set(licence_holder "${CMAKE_MATCH_1}")
# Blank lines of the licence become " ." and every line is indented.
string(REGEX REPLACE "\n\n" "\n.\n" licence_body "${licence}")
string(REGEX REPLACE "\n\n" "\n.\n" licence_body "${licence_body}")
string(REPLACE "\n" "\n " licence_body "${licence_body}")
string(REGEX REPLACE " License$" "" licence_short "${licence_title}")
set(debian_doc ${PROJECT_BINARY_DIR}/debian-doc)
file(MAKE_DIRECTORY ${debian_doc})
file(WRITE ${debian_doc}/copyright
"Format: https://www.debian.org/doc/packaging-manuals/copyright-format/1.0/
Upstream-Name: quanel

Files: *
Copyright: ${licence_holder}
License: ${licence_short}
 ${licence_body}
")
set(QUANEL_DEBIAN_MAINTAINER "${QUANEL_MAINTAINER}")
configure_file(${CMAKE_CURRENT_LIST_DIR}/debian/changelog.in ${debian_doc}/changelog @ONLY)
find_program(QUANEL_GZIP gzip REQUIRED)
execute_process(COMMAND ${QUANEL_GZIP} -9nf ${debian_doc}/changelog RESULT_VARIABLE failed)
if(failed)
  message(FATAL_ERROR "gzip failed on ${debian_doc}/changelog")
endif()
# A README: what the packages hold and how each is used.
configure_file(${CMAKE_CURRENT_LIST_DIR}/debian/README.in ${debian_doc}/README @ONLY)
foreach(component Runtime Development Tools Python)
  install(FILES ${debian_doc}/copyright ${debian_doc}/changelog.gz ${debian_doc}/README
    DESTINATION ${CMAKE_INSTALL_DATAROOTDIR}/doc/${deb_packages_${component}}
    COMPONENT ${component} EXCLUDE_FROM_ALL)
endforeach()

# Each component's description: the first line is the package's synopsis.
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_CONTACT "${QUANEL_MAINTAINER}")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_DEB_COMPONENT_INSTALL ON)
set(CPACK_COMPONENTS_ALL Runtime Development Tools Python)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_ENABLE_COMPONENT_DEPENDS ON)

set(what_it_does
"quanel gives the liquid molar density (mol/L) of carbon dioxide, nitrogen,
hydrogen, oxygen, argon and nitrous oxide from the temperature (K) and the
pressure (kPa). It evaluates published multiparameter equations of state in
the residual Helmholtz energy (the reference equation of each fluid and the
GERG-2004 pure-fluid equations) and solves the pressure equation for the
liquid root.")

set(CPACK_COMPONENT_RUNTIME_DEPENDS "")
set(CPACK_DEBIAN_RUNTIME_PACKAGE_NAME ${deb_runtime})
set(CPACK_DEBIAN_RUNTIME_PACKAGE_SECTION libs)
set(CPACK_DEBIAN_PACKAGE_GENERATE_SHLIBS ON)
# ldconfig through dpkg's trigger; the empty maintainer scripts keep CPack
# from calling it in postinst and postrm itself.
set(CPACK_DEBIAN_RUNTIME_PACKAGE_CONTROL_EXTRA
  ${CMAKE_CURRENT_LIST_DIR}/debian/libquanel1/triggers
  ${CMAKE_CURRENT_LIST_DIR}/debian/libquanel1/postinst
  ${CMAKE_CURRENT_LIST_DIR}/debian/libquanel1/postrm)
set(CPACK_DEBIAN_RUNTIME_PACKAGE_CONTROL_STRICT_PERMISSION ON)
set(CPACK_COMPONENT_RUNTIME_DESCRIPTION
"liquid densities of six pure fluids (shared libraries)
${what_it_does}

This package holds the shared libraries: libquanel, with the one C function
QuanelLiquidDensity, and libquanel-ext, with the density's phase, saturation
states, arrays of states and the equations' published data.")

set(CPACK_COMPONENT_DEVELOPMENT_DEPENDS Runtime)
set(CPACK_DEBIAN_DEVELOPMENT_PACKAGE_NAME libquanel-dev)
set(CPACK_DEBIAN_DEVELOPMENT_PACKAGE_SECTION libdevel)
set(CPACK_COMPONENT_DEVELOPMENT_DESCRIPTION
"liquid densities of six pure fluids (development files)
${what_it_does}

This package holds the C headers quanel.h and quanel_ext.h, their
declarations for an FFI (cffi, LuaJIT) in /usr/share/quanel/quanel.cdef, the
links to link against, the CMake package (find_package(Quanel)) and the
pkg-config files quanel.pc and quanel-ext.pc.")

set(CPACK_DEBIAN_TOOLS_PACKAGE_NAME quanel-tools)
set(CPACK_DEBIAN_TOOLS_PACKAGE_SECTION science)
set(CPACK_COMPONENT_TOOLS_DESCRIPTION
"liquid densities of six pure fluids (command-line tool)
${what_it_does}

This package holds quanel-density, which prints the density of one state, a
table along an isotherm or an isobar, or the densities of a CSV batch, and
its manual page.")

set(CPACK_COMPONENT_PYTHON_DEPENDS Runtime)
set(CPACK_DEBIAN_PYTHON_PACKAGE_NAME python3-quanel)
set(CPACK_DEBIAN_PYTHON_PACKAGE_SECTION python)
set(CPACK_DEBIAN_PYTHON_PACKAGE_ARCHITECTURE all)
set(CPACK_DEBIAN_PYTHON_PACKAGE_DEPENDS "python3:any")
set(CPACK_DEBIAN_PYTHON_PACKAGE_CONTROL_EXTRA
  ${CMAKE_CURRENT_LIST_DIR}/debian/python3-quanel/postinst
  ${CMAKE_CURRENT_LIST_DIR}/debian/python3-quanel/prerm)
set(CPACK_DEBIAN_PYTHON_PACKAGE_CONTROL_STRICT_PERMISSION ON)
set(CPACK_COMPONENT_PYTHON_DESCRIPTION
"liquid densities of six pure fluids (Python 3)
${what_it_does}

This package holds the Python module quanel, which calls the shared library
of libquanel1 through ctypes; NumPy arrays are accepted where it is
installed.")

include(CPack)
