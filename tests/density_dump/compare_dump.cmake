# SPDX-License-Identifier: MIT
# The test density_dump: the dump program's output over STATES, written to
# OUTPUT, must be byte for byte the committed dump EXPECTED.  On a difference
# it prints the first changed rows (old "<", new ">") and how to record the
# new dump once the change is understood.
foreach(variable PROGRAM STATES OUTPUT EXPECTED)
  if(NOT DEFINED ${variable})
    message(FATAL_ERROR "compare_dump.cmake needs -D${variable}=...")
  endif()
endforeach()
execute_process(COMMAND ${PROGRAM} ${STATES} ${OUTPUT} RESULT_VARIABLE written)
if(NOT written EQUAL 0)
  message(FATAL_ERROR "the dump program failed (${written})")
endif()
execute_process(COMMAND ${CMAKE_COMMAND} -E compare_files ${EXPECTED} ${OUTPUT} RESULT_VARIABLE differs)
if(differs)
  find_program(DIFF diff)
  if(DIFF)
    execute_process(COMMAND ${DIFF} ${EXPECTED} ${OUTPUT} OUTPUT_VARIABLE changes)
    string(LENGTH "${changes}" length)
    if(length GREATER 6000)
      string(SUBSTRING "${changes}" 0 6000 changes)
      string(APPEND changes "...\n")
    endif()
    message("${changes}")
  endif()
  message(FATAL_ERROR "the density dump changed: ${OUTPUT} differs from ${EXPECTED}.\n"
    "Once every changed row is explained, record the new dump with\n"
    "  cmake --build <build folder> --target density_dump")
endif()
