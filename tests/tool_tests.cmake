# SPDX-License-Identifier: MIT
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

set(data ${CMAKE_CURRENT_SOURCE_DIR}/data)
set(header_without_newline "temperature_K,pressure_kPa,fluid,variant,density_mol_per_L,status,phase,in_range")
set(header "${header_without_newline},note\n")
set(number "[0-9]+\\.[0-9]+")
quanel_tool_test(tool_single_note RC 0 LINES 1 ARGS 2500 5000 co2
  STDOUT_REGEX "^${number}\n$"
  STDERR_REGEX "^quanel-density: supercritical gas-like: .*; outside the equation's range: 216\\.592 to 2000 K, above 0 up to 800000 kPa\n$")
quanel_tool_test(tool_single_invalid RC 1 LINES 0 ARGS -5 5000 co2
  STDERR_REGEX "^quanel-density: invalid input: ")
quanel_tool_test(tool_isotherm_log RC 0 LINES 4
  ARGS --isotherm 250 --from 5000 --to 500000 --steps 3 --log co2
  STDOUT_REGEX "^${header}250,5000,co2,0,24\\.0596[0-9]+,ok,liquid,true,\n250,50000,co2,0,${number},ok,liquid,true,\n250,500000,co2,0,${number},ok,liquid,true,\n$")
quanel_tool_test(tool_isotherm_log_ends RC 0 LINES 4
  ARGS --isotherm 250 --from 0.1 --to 10 --steps 3 --log co2
  STDOUT_REGEX "^${header}250,0\\.1,co2,0,[^\n]*\n250,1,co2,0,[^\n]*\n250,10,co2,0,[^\n]*\n$")
quanel_tool_test(tool_isobar_gerg RC 0 LINES 4
  ARGS --isobar 1 --from 200 --to 320 --steps 3 CO2 --gerg
  STDOUT_REGEX "^${header}200,1,co2,1,${number},ok,[a-z ]+,false,\n260,1,co2,1,${number},ok,[a-z ]+,true,\n320,1,co2,1,[0-9.e-]+,ok,supercritical gas-like,true,\n$")
quanel_tool_test(tool_batch RC 0 LINES 6 INPUT ${data}/batch_states.csv
  STDOUT_REGEX "^${header}250,5000,co2,0,24\\.0596[0-9]+,ok,liquid,true,\n250,5000,co2,1,24\\.06[0-9]+,ok,liquid,true,\n400,-10,co2,0,,no root,,false,\n-5,5000,n2,0,,invalid input,,false,\n90,2000,Nitrogen,1,${number},ok,liquid,true,\n$"
  ARGS --batch)
quanel_tool_test(tool_batch_file RC 0 LINES 6 ARGS --batch ${data}/batch_states.csv
  STDOUT_REGEX "^${header}250,5000,co2,0,24\\.0596[0-9]+,ok,liquid,true,\n")
quanel_tool_test(tool_batch_decimal_comma RC 0 LINES 4 ARGS --batch ${data}/batch_decimal_comma.csv
  STDOUT_REGEX "^temperature_K;pressure_kPa;fluid;variant;density_mol_per_L;status;phase;in_range;note\n250;5000;co2;0;24,0596[0-9]+;ok;liquid;true;\n250,5;4999,5;co2;1;24,0[0-9]+;ok;liquid;true;\n400;-10;co2;0;;no root;;false;\n$")
quanel_tool_test(tool_batch_missing_file RC 2 LINES 0 ARGS --batch ${data}/no_such_file.csv
  STDERR_REGEX "cannot open '.*no_such_file\\.csv'")
quanel_tool_test(tool_batch_bad_line RC 2 LINES 3 INPUT ${data}/batch_bad_line.csv
  STDOUT_REGEX "^${header}250,5000,co2,0,${number},ok,liquid,true,\n80,1000,n2,0,${number},ok,liquid,true,\n$"
  STDERR_REGEX "^quanel-density: line 3, field 2 \\(pressure\\): '50x0' is not a finite number in kPa\n$"
  ARGS --batch)
quanel_tool_test(tool_batch_keep_going RC 2 LINES 5 INPUT ${data}/batch_bad_line.csv
  STDOUT_REGEX "^${header}250,5000,co2,0,${number},ok,liquid,true,\n80,1000,n2,0,${number},ok,liquid,true,\n250,50x0,co2,0,,invalid input,,false,\"line 3, field 2 \\(pressure\\): '50x0' is not a finite number in kPa\"\n260,5000,co2,0,${number},ok,liquid,true,\n$"
  STDERR_REGEX "^quanel-density: line 3, field 2 \\(pressure\\): '50x0' is not a finite number in kPa\n$"
  ARGS --batch --keep-going)
quanel_tool_test(tool_batch_header_only RC 2 LINES 1 INPUT ${CMAKE_CURRENT_SOURCE_DIR}/data/batch_header_only.csv
  STDERR_REGEX "no data rows" ARGS --batch)
quanel_tool_test(tool_batch_empty_file RC 2 LINES 1 ARGS --batch /dev/null
  STDERR_REGEX "no data rows \\(it is empty")
set(saturation_header "temperature_K,saturation_pressure_kPa,liquid_density_mol_per_L,vapour_density_mol_per_L,status\n")
quanel_tool_test(tool_saturation_above_critical RC 1 LINES 2 ARGS --saturation 350 co2
  STDOUT_REGEX "^${saturation_header}350,,,,no saturation state\n$"
  STDERR_REGEX "^quanel-density: no saturation state: above the equation's critical temperature, 304\\.1282 K\n$")
quanel_tool_test(tool_saturation_below_minimum RC 1 LINES 2 ARGS --saturation 200 co2
  STDOUT_REGEX "^${saturation_header}200,,,,no saturation state\n$"
  STDERR_REGEX "^quanel-density: no saturation state: below the minimum temperature, 216\\.592 K\n$")
# The GERG-2004 oxygen equation has its saturation states up to its own
# critical temperature, above the stored 154.595 K.
quanel_tool_test(tool_saturation_above_the_stored_critical RC 0 LINES 2 ARGS --saturation 154.65 o2 --gerg
  STDOUT_REGEX "^${saturation_header}154\\.65,${number},${number},${number},ok\n$")
quanel_tool_test(tool_saturation_temperature RC 0 LINES 2 ARGS --saturation-temperature 1785 co2
  STDOUT_REGEX "^${saturation_header}2(49\\.99|50\\.00)[0-9]*,178(4\\.99[0-9]*|5|5\\.00[0-9]*),2[0-9]\\.[0-9]+,[0-9]\\.[0-9]+,ok\n$")
# The pressure asked for, as typed (not the state's 101.32500000000002).
quanel_tool_test(tool_saturation_temperature_as_given RC 0 LINES 2 ARGS --saturation-temperature 101.325 n2
  STDOUT_REGEX "^${saturation_header}77\\.[0-9]+,101\\.325,${number},${number},ok\n$")
# "--" ends the options; a name with a space as one argument.
quanel_tool_test(tool_options_end RC 0 LINES 1 ARGS -- 250 5000 carbon\ dioxide STDOUT_REGEX "^24\\.0596[0-9]+\n$")
# Units: 20 C and 350 bar are 293.15 K and 35000 kPa, said so by --explain;
# an unknown unit is refused with the accepted ones; --unit kg/m3.
quanel_tool_test(tool_units_explain RC 0 LINES 1 ARGS 20C 350bar h2 --explain
  STDOUT_REGEX "^11\\.73183273699879\n$"
  STDERR_REGEX "^quanel-density: state 293\\.15 K, 35000 kPa, h2 variant 0: branch liquid, phase supercritical gas-like\n")
quanel_tool_test(tool_unknown_unit RC 2 LINES 0 ARGS 20 350bars h2
  STDERR_REGEX "^quanel-density: pressure '350bars': unknown unit 'bars' \\(a pressure takes kPa, Pa, MPa, bar, psi or atm\\)\n")
quanel_tool_test(tool_mass_density RC 0 LINES 1 ARGS 250 5000 co2 --unit kg/m3 STDOUT_REGEX "^1058\\.8[0-9]+\n$")
quanel_tool_test(tool_batch_units RC 0 LINES 2 INPUT ${data}/batch_units.csv ARGS --batch
  STDOUT_REGEX "^${header}293\\.15,35000,h2,0,11\\.73183273699879,ok,supercritical gas-like,true,\n$")
quanel_tool_test(tool_saturation_temperature_above_critical RC 1 LINES 2 ARGS --saturation-temperature 8000 co2
  STDOUT_REGEX "^${saturation_header},,,,no saturation state\n$"
  STDERR_REGEX "^quanel-density: no saturation state: above the equation's critical pressure, 7377\\.[0-9] kPa\n$")
quanel_tool_test(tool_saturation_temperature_below_minimum RC 1 LINES 2 ARGS --saturation-temperature 1 co2
  STDOUT_REGEX "^${saturation_header},,,,no saturation state\n$"
  STDERR_REGEX "^quanel-density: no saturation state: below the saturation pressure at the minimum temperature, 5[0-9][0-9]\\.[0-9]+ kPa at 216\\.592 K\n$")
quanel_tool_test(tool_info RC 0 ARGS --info n2 --gerg
  STDOUT_REGEX "^equation: NitrogenGerg\nformula: N2\nvariant: 1 \\(GERG-2004\\)\npublication: [^\n]+\ntemperature range: [^\n]+ K\n.*critical point: 126\\.192 K, ")
quanel_tool_test(tool_bad_steps RC 2 LINES 0 ARGS --isotherm 250 --from 1 --to 2 --steps 0 co2
  STDERR_REGEX "--steps: '0' is fewer than the 2 points")
quanel_tool_test(tool_too_many_steps RC 2 LINES 0 ARGS --isotherm 250 --from 1 --to 2 --steps 4294967296 co2
  STDERR_REGEX "--steps: '4294967296' is more than the 4294967295 points")
quanel_tool_test(tool_help RC 0 ARGS --help STDOUT_REGEX "temperature T in K, pressure P in kPa, density in mol/L")
quanel_tool_test(tool_version RC 0 LINES 1 ARGS --version STDOUT_REGEX "^quanel-density ${PROJECT_VERSION}\n$")

# The saturation pressure and the end of the liquid branch.
quanel_tool_test(tool_metastable_note RC 0 LINES 1 ARGS 250 1000 co2
  STDOUT_REGEX "^23\\.68[0-9]+\n$"
  STDERR_REGEX "^quanel-density: metastable liquid: the vapour is the stable phase below 1785\\.0 kPa at 250 K\n$")
quanel_tool_test(tool_no_liquid_root_note RC 1 LINES 0 ARGS 300 1 co2
  STDERR_REGEX "^quanel-density: no liquid root: the liquid branch at 300 K ends at [0-9]+\\.[0-9] kPa")
quanel_tool_test(tool_saturation_table RC 0 LINES 3
  ARGS --saturation --from 250 --to 280 --steps 2 co2
  STDOUT_REGEX "\n250,1785\\.0[0-9]+,2[0-9]\\.[0-9]+,[0-9]\\.[0-9]+,ok\n280,[0-9.]+,[0-9.]+,[0-9.]+,ok\n$")

# An endless input without a line feed ends at the bound of a batch line,
# promptly and in bounded memory (not with a sanitizer's shadow memory,
# which no address-space limit allows).
if(NOT QUANEL_SANITIZE)
  add_test(NAME tool_batch_endless_line COMMAND bash -c [=[
    notes=$( (ulimit -v 262144; timeout 20 "$0" --batch /dev/zero) 2>&1 >/dev/null); status=$?
    echo "status $status: $notes"
    [[ $status == 2 && $notes == *"line 1: longer than 65536 bytes"* ]]]=] $<TARGET_FILE:quanel-density>)
endif()

# The manual page says what the help says.
add_test(NAME tool_man_page COMMAND bash ${CMAKE_CURRENT_SOURCE_DIR}/man_page_test.sh $<TARGET_FILE:quanel-density>
  ${PROJECT_BINARY_DIR}/cli/quanel-density.1)
set_tests_properties(tool_man_page PROPERTIES SKIP_RETURN_CODE 77)

# After an install to a prefix, man finds the page through the prefix's bin
# folder on PATH (man-db's mapping of PATH to the share/man beside it).
if(NOT QUANEL_SANITIZE)
  add_test(NAME tool_man_page_after_prefix_install COMMAND bash -c [=[
    command -v man >/dev/null || { echo "skipped: no man"; exit 77; }
    prefix=$(mktemp -d); trap 'rm -rf "$prefix"' EXIT
    "$1" --install "$0" --prefix "$prefix" --component Tools >/dev/null || exit 1
    found=$(env -u MANPATH PATH="$prefix/bin:/usr/bin:/bin" man -w quanel-density 2>&1)
    echo "man -w: $found"
    [[ $found == "$prefix/share/man/man1/quanel-density.1"* ]]]=] ${PROJECT_BINARY_DIR} ${CMAKE_COMMAND})
  set_tests_properties(tool_man_page_after_prefix_install PROPERTIES SKIP_RETURN_CODE 77)
endif()

# --properties on one state, a saturation state and an isotherm.
set(properties_header "mass_density_kg_per_m3,Z,drho_dT_P,drho_dP_T,kappa_T,alpha_P,dP_dT_rho,ln_phi,h_res_J_per_mol,s_res_J_per_mol_K,cp_minus_cv_J_per_mol_K,equation_uncertainty_percent,coverage_factor")
set(signed "-?[0-9]+\\.[0-9e-]+")
# CMake's expressions have no counted repetition and few groups.
foreach(count 5 11 12)
  string(REPEAT ",${signed}" ${count} fields_${count})
endforeach()
quanel_tool_test(tool_single_properties RC 0 LINES 2
  ARGS 250 5000 co2 --properties --u-temperature 0.05 --u-pressure 10
  STDOUT_REGEX "^temperature_K,pressure_kPa,fluid,variant,density_mol_per_L,status,phase,in_range,${properties_header},input_uncertainty_percent,note\n250,5000,co2,0,24\\.0596[0-9]+,ok,liquid,true${fields_12},,${signed},\n$")
quanel_tool_test(tool_single_properties_no_density RC 1 LINES 2 ARGS 300 1 co2 --properties
  STDOUT_REGEX "\n300,1,co2,0,,no liquid root,,true,,,,,,,,,,,,,,liquid branch ends at 6539\\.1 kPa\n$"
  STDERR_REGEX "^quanel-density: no liquid root")
quanel_tool_test(tool_saturation_properties RC 0 LINES 2 ARGS --saturation 77 n2 --properties
  STDOUT_REGEX "^temperature_K,saturation_pressure_kPa,liquid_density_mol_per_L,vapour_density_mol_per_L,status,vaporisation_enthalpy_J_per_mol\n77,${number},${number},${number},ok,55[0-9][0-9]\\.[0-9]+\n$")
quanel_tool_test(tool_isotherm_properties RC 0 LINES 3 ARGS --isotherm 30 --from 2000 --to 2000000 --steps 2 --log h2 --properties
  STDOUT_REGEX "^${header_without_newline},${properties_header},note\n30,2000,h2,0,${number},ok,liquid,true${fields_11},0\\.10000000000000001,2,\n30,2000000,h2,0,${number},ok,liquid,true${fields_5},-[0-9.e-]+,")

# --branch and --thermo: the vapour root of one state, the branch's end, the
# whole-state columns on one state, per kg, on both saturated phases and in a
# batch; the options' checks.
set(thermo_columns "mass_density_kg_per_m3,Z,cv_J_per_mol_K,cp_J_per_mol_K,speed_of_sound_m_per_s,enthalpy_J_per_mol,entropy_J_per_mol_K,internal_energy_J_per_mol,gibbs_energy_J_per_mol,joule_thomson_K_per_kPa,isentropic_exponent,kappa_T,alpha_P,ln_phi,cp0_J_per_mol_K,saturation_pressure_kPa,spinodal_pressure_kPa,equation_uncertainty_percent,coverage_factor,branch")
string(REPEAT ",${signed}" 17 fields_17)
quanel_tool_test(tool_branch_vapour RC 0 LINES 1 ARGS 250 1000 co2 --branch vapour -v
  STDOUT_REGEX "^0\\.532499[0-9]+\n$"
  STDERR_REGEX "^quanel-density: state 250 K, 1000 kPa, co2 variant 0: branch vapour, phase vapour\n$")
quanel_tool_test(tool_branch_stable_liquid RC 0 LINES 1 ARGS 250 5000 co2 --branch stable
  STDOUT_REGEX "^24\\.0596[0-9]+\n$")
quanel_tool_test(tool_branch_vapour_ends RC 1 LINES 0 ARGS 250 5000 co2 --branch vapour
  STDERR_REGEX "^quanel-density: no vapour root: the vapour branch at 250 K ends at 2879\\.8 kPa")
quanel_tool_test(tool_branch_unknown RC 2 LINES 0 ARGS 250 5000 co2 --branch gas
  STDERR_REGEX "--branch: 'gas' is not a branch \\(use liquid, vapour or stable\\)")
quanel_tool_test(tool_thermo_single RC 0 LINES 2 ARGS 250 1000 co2 --thermo --branch stable
  STDOUT_REGEX "^${header_without_newline},${thermo_columns},note\n250,1000,co2,0,0\\.532499[0-9]+,ok,vapour,true${fields_17},0\\.05[0-9]*,,stable,\n$")
quanel_tool_test(tool_thermo_mass_basis RC 0 LINES 2 ARGS 250 5000 co2 --thermo --mass-basis
  STDOUT_REGEX "^${header_without_newline},mass_density_kg_per_m3,Z,cv_J_per_kg_K,cp_J_per_kg_K,speed_of_sound_m_per_s,enthalpy_J_per_kg,entropy_J_per_kg_K,internal_energy_J_per_kg,gibbs_energy_J_per_kg,joule_thomson_K_per_kPa,isentropic_exponent,kappa_T,alpha_P,ln_phi,cp0_J_per_kg_K,[A-Za-z_,]+,note\n250,5000,co2,0,24\\.0596[0-9]+,ok,liquid,true,1058\\.[0-9]+,${signed},[0-9]+\\.[0-9]+,")
quanel_tool_test(tool_thermo_no_vapour_root RC 0 LINES 3 ARGS --isotherm 250 --from 1000 --to 5000 --steps 2 co2 --thermo --branch vapour
  STDOUT_REGEX "\n250,5000,co2,0,,no vapour root,,true,,,,,,,,,,,,,,,,1785\\.[0-9]+,2879\\.[0-9]+,,,vapour,vapour branch ends at 2879\\.8 kPa\n$")
quanel_tool_test(tool_saturation_thermo RC 0 LINES 3 ARGS --saturation 77 n2 --thermo
  STDOUT_REGEX "^${header_without_newline},${thermo_columns},note\n77,(${number}),n2,0,${number},ok,liquid,true,[^\n]*,liquid,saturated\n77,${number},n2,0,${number},ok,vapour,true,[^\n]*,vapour,saturated\n$")
quanel_tool_test(tool_batch_thermo RC 0 LINES 6 ARGS --batch ${data}/batch_states.csv --thermo --branch stable
  STDOUT_REGEX "^${header_without_newline},${thermo_columns},note\n250,5000,co2,0,24\\.0596[0-9]+,ok,liquid,true,[^\n]*,stable,\n")
quanel_tool_test(tool_mass_basis_alone RC 2 LINES 0 ARGS 250 5000 co2 --mass-basis
  STDERR_REGEX "--mass-basis belongs to --thermo")
quanel_tool_test(tool_thermo_with_properties RC 2 LINES 0 ARGS 250 5000 co2 --thermo --properties
  STDERR_REGEX "--thermo and --properties exclude each other")

# A batch of mixture states (a header of composition columns, units in it) and
# a mixture isotherm on the stable branch.
set(mixture_header "temperature_K,pressure_kPa,x_co2,x_n2,x_h2,x_o2,x_ar,branch,density_mol_per_L,status,phase,stable,bubble_pressure_kPa,dew_pressure_kPa,note\n")
quanel_tool_test(tool_mixture_batch RC 0 LINES 3 ARGS --batch ${data}/mixture_batch.csv
  STDOUT_REGEX "^${mixture_header}280,10000,0\\.96,0\\.02,0\\.005,0\\.01,0\\.005,liquid,20\\.4593897234748[0-9]*,ok,liquid,true,6372\\.30[0-9]+,4440\\.54[0-9]+,\n280,10000,0\\.96,0\\.02,0\\.004,0\\.01,0\\.005,liquid,,invalid input,,,,,\"the mole fractions sum to 0\\.999, not 1 within 1e-9\"\n$")
quanel_tool_test(tool_mixture_isotherm RC 0 LINES 4
  ARGS --mixture co2=0.96,n2=0.02,o2=0.01,ar=0.005,h2=0.005 --isotherm 280 --from 4MPa --to 7MPa --steps 3 --branch stable
  STDOUT_REGEX "^${mixture_header}280,4000,[^\n]*,stable,2\\.4[0-9]+,ok,vapour,true,[^\n]*\n280,5500,[^\n]*,stable,,two phases,two phases,false,[^\n]*\n280,7000,[^\n]*,stable,19\\.6[0-9]+,ok,liquid,true,[^\n]*\n$")

# A phase envelope as CSV: the first point the dew point at the triple point
# of carbon dioxide, the critical point among the points, the notes; units
# asked for; options that do not go with it refused.
set(envelope_header "kind,temperature_K,pressure_kPa,density_mol_per_L,incipient_co2,incipient_n2,incipient_h2,incipient_o2,incipient_ar\n")
quanel_tool_test(tool_mixture_envelope RC 0 ARGS --mixture co2=0.95,n2=0.05 --envelope
  STDOUT_REGEX "^${envelope_header}dew,216\\.592,547\\.94[0-9]+,0\\.3308[0-9]+,0\\.9996[0-9]+,0\\.000375[0-9]+,0,0,0\n.*\ncritical,300\\.4064[0-9]+,8179\\.62[0-9]+,10\\.88[0-9]+,0\\.95,0\\.05,0,0,0\n.*\nbubble,216\\.592,4181\\.9[0-9]+,[^\n]*\n$"
  STDERR_REGEX "^quanel-density: critical point 300\\.4064[0-9]+ K, 8179\\.62[0-9]+ kPa\nquanel-density: cricondenbar 299\\.765[0-9]+ K, 8213\\.48[0-9]+ kPa\nquanel-density: cricondentherm 300\\.6195[0-9]+ K, 8073\\.48[0-9]+ kPa\n$")
quanel_tool_test(tool_mixture_envelope_units RC 0 ARGS --mixture co2=0.99,h2=0.01 --envelope --pressure-unit MPa --temperature-unit C --unit kg/m3
  STDOUT_REGEX "^kind,temperature_C,pressure_MPa,density_kg_per_m3,[^\n]*\ndew,-56\\.55[0-9]+,0\\.5[0-9]+,"
  STDERR_REGEX "quanel-density: cricondenbar 31\\.48[0-9]+ C, 7\\.827[0-9]+ MPa\n")
quanel_tool_test(tool_mixture_envelope_refused RC 2 ARGS --mixture co2=0.95,n2=0.05 --envelope 280
  STDERR_REGEX "--envelope takes --unit, --pressure-unit, --temperature-unit and --plot, nothing else")
