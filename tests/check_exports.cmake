# SPDX-License-Identifier: MIT
# Reads the shared library's dynamic symbol table: the one defined symbol must
# be QuanelLiquidDensity, and the soname libquanel.so.1.
execute_process(COMMAND ${NM} -D --defined-only ${LIBRARY}
                OUTPUT_VARIABLE symbols RESULT_VARIABLE failed)
if(failed)
  message(FATAL_ERROR "nm failed on ${LIBRARY}")
endif()
string(REGEX MATCHALL "[^\n]+" lines "${symbols}")
set(exported "")
foreach(line IN LISTS lines)
  # Lines read "address type name"; absolute version-definition symbols are
  # not code.
  if(line MATCHES "^[0-9a-fA-F]* *([A-Za-z]) (.+)$")
    set(type "${CMAKE_MATCH_1}")
    set(name "${CMAKE_MATCH_2}")
    # An instrumented build also exports its coverage sections' bounds and
    # the type information of the function's type.
    if(INSTRUMENTED AND name MATCHES "^(__start___sancov_|__stop___sancov_|_ZT[IS]FdddjjE$)")
    elseif(NOT type STREQUAL "A")
      list(APPEND exported "${name}")
    endif()
  endif()
endforeach()
if(NOT exported STREQUAL "QuanelLiquidDensity")
  message(FATAL_ERROR "exported symbols: '${exported}', expected only QuanelLiquidDensity")
endif()

execute_process(COMMAND ${READELF} -d ${LIBRARY} OUTPUT_VARIABLE dynamic)
if(NOT dynamic MATCHES "Library soname: \\[libquanel\\.so\\.1\\]")
  message(FATAL_ERROR "soname is not libquanel.so.1:\n${dynamic}")
endif()
message(STATUS "exports: ${exported}; soname libquanel.so.1")
