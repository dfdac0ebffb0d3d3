# quanel-density end to end: tables, batch input from a file, help and version.
function(quanel_tool_test name)
  cmake_parse_arguments(PARSE_ARGV 1 arg "" "INPUT;RC;LINES;STDOUT_REGEX;STDERR_REGEX" "ARGS")
  # The arguments travel as one |-separated word; run_tool.cmake splits them.
  list(JOIN arg_ARGS "|" words)
  set(defines -DTOOL=$<TARGET_FILE:quanel-density> "-DARGS=${words}" -DRC=${arg_RC})
  foreach(key INPUT LINES STDOUT_REGEX STDERR_REGEX)
    if(DEFINED arg_${key})
      list(APPEND defines "-D${key}=${arg_${key}}")
    endif()
  endforeach()
  add_test(NAME ${name} COMMAND ${CMAKE_COMMAND} ${defines} -P ${CMAKE_CURRENT_SOURCE_DIR}/run_tool.cmake)
endfunction()

set(header "temperature_K,pressure_kPa,fluid,variant,density_mol_per_L,status\n")
quanel_tool_test(tool_isotherm_log RC 0 LINES 4
  ARGS --isotherm 250 --from 5000 --to 500000 --steps 3 --log co2
  STDOUT_REGEX "^${header}250,5000,co2,0,24\\.0596[0-9]+,ok\n250,50000,co2,0,[0-9.]+,ok\n250,500000,co2,0,[0-9.]+,ok\n$")
quanel_tool_test(tool_isobar_gerg RC 0 LINES 5
  ARGS --isobar 1 --from 200 --to 320 --steps 4 CO2 --gerg
  STDOUT_REGEX "^${header}200,1,co2,1,[0-9.]+,ok\n240,1,co2,1,[0-9.]+,ok\n280,1,co2,1,,no liquid root\n320,1,co2,1,[0-9.e-]+,ok\n$")
quanel_tool_test(tool_batch RC 0 LINES 6 INPUT ${CMAKE_CURRENT_SOURCE_DIR}/data/batch_states.csv
  STDOUT_REGEX "^${header}250,5000,co2,0,24\\.0596[0-9]+,ok\n250,5000,co2,1,24\\.06[0-9]+,ok\n300,1,co2,0,,no liquid root\n-5,5000,n2,0,,invalid input\n90,2000,Nitrogen,1,[0-9.]+,ok\n$"
  ARGS --batch)
quanel_tool_test(tool_batch_bad_line RC 2 LINES 3 INPUT ${CMAKE_CURRENT_SOURCE_DIR}/data/batch_bad_line.csv
  STDOUT_REGEX "^${header}250,5000,co2,0,[0-9.]+,ok\n80,1000,n2,0,[0-9.]+,ok\n$"
  STDERR_REGEX "line 3, field 2 \\(pressure\\): '50x0' is not a finite number"
  ARGS --batch)
quanel_tool_test(tool_bad_steps RC 2 LINES 0 ARGS --isotherm 250 --from 1 --to 2 --steps 0 co2
  STDERR_REGEX "--steps: '0'")
quanel_tool_test(tool_help RC 0 ARGS --help STDOUT_REGEX "temperature T in K, pressure P in kPa, density in mol/L")
quanel_tool_test(tool_version RC 0 LINES 1 ARGS --version STDOUT_REGEX "^quanel-density ${PROJECT_VERSION}\n$")
