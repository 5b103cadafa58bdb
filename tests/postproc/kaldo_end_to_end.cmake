# Runs the kaldo program in a fresh copy of a fixture folder and compares
# what it leaves with the fixture's expectations, byte for byte:
#   CASE/input/     the folder the program runs in (risk reports)
#   CASE/expected/  every file the program must create, with its content
#   CASE/exit_status, CASE/stderr  the exit status and the diagnostic lines
# No other file may appear. Variables: KALDO, CASE, WORK, and EMULATOR for
# a Windows build (wine). SPELLING, when given, spells the fixture's run
# names otherwise in every input and expected name ("AB:ÀÞ|ab:àþ": a name
# whose part before its first "." or "_" is AB takes ÀÞ there): the folder
# must end as the fixture's does, names spelled the same way. The copies are
# made here, by the host, so that names that Windows would take for one can
# lie side by side under wine too.
cmake_minimum_required(VERSION 3.25)
foreach(var KALDO CASE WORK)
  if(NOT DEFINED ${var})
    message(FATAL_ERROR "kaldo_end_to_end.cmake: ${var} is not set")
  endif()
endforeach()

file(REMOVE_RECURSE "${WORK}")
file(MAKE_DIRECTORY "${WORK}")
# spelled(NAME OUT): the name with its run name spelled as SPELLING says.
string(REPLACE "|" ";" spellings "${SPELLING}")
function(spelled name out)
  string(REGEX MATCH "^[^._]*" run "${name}")
  string(LENGTH "${run}" length)
  string(SUBSTRING "${name}" ${length} -1 rest)
  foreach(spelling IN LISTS spellings)
    string(FIND "${spelling}" ":" colon)
    string(SUBSTRING "${spelling}" 0 ${colon} from)
    math(EXPR after "${colon} + 1")
    string(SUBSTRING "${spelling}" ${after} -1 to)
    if(run STREQUAL from)
      set(${out} "${to}${rest}" PARENT_SCOPE)
      return()
    endif()
  endforeach()
  set(${out} "${name}" PARENT_SCOPE)
endfunction()

file(GLOB fixture_inputs RELATIVE "${CASE}/input" "${CASE}/input/*")
set(inputs "")
foreach(name IN LISTS fixture_inputs)
  spelled("${name}" spelled_name)
  list(APPEND inputs "${spelled_name}")
  file(COPY_FILE "${CASE}/input/${name}" "${WORK}/${spelled_name}")
endforeach()

execute_process(COMMAND ${EMULATOR} "${KALDO}"
                WORKING_DIRECTORY "${WORK}"
                RESULT_VARIABLE status
                OUTPUT_VARIABLE output
                ERROR_VARIABLE diagnostics
                # Standard input from a file: an error box never waits for a person.
                INPUT_FILE "${CASE}/exit_status"
                TIMEOUT 120)

set(failures "")
file(READ "${CASE}/exit_status" expected_status)
string(STRIP "${expected_status}" expected_status)
if(NOT status STREQUAL expected_status)
  string(APPEND failures "exit status ${status}, expected ${expected_status}\n")
endif()
file(READ "${CASE}/stderr" expected_diagnostics)
string(REPLACE "\r\n" "\n" diagnostics "${diagnostics}")
if(NOT diagnostics STREQUAL expected_diagnostics)
  string(APPEND failures "standard error:\n${diagnostics}expected:\n${expected_diagnostics}")
endif()

file(GLOB fixture_expected RELATIVE "${CASE}/expected" "${CASE}/expected/*")
set(expected "")
foreach(fixture_name IN LISTS fixture_expected)
  spelled("${fixture_name}" name)
  list(APPEND expected "${name}")
  if(NOT EXISTS "${WORK}/${name}")
    string(APPEND failures "missing ${name}\n")
    continue()
  endif()
  execute_process(COMMAND ${CMAKE_COMMAND} -E compare_files
                  "${CASE}/expected/${fixture_name}" "${WORK}/${name}" RESULT_VARIABLE differ)
  if(differ)
    string(APPEND failures "${name} differs from the expected file\n")
  endif()
endforeach()

file(GLOB produced RELATIVE "${WORK}" "${WORK}/*")
foreach(name IN LISTS produced)
  if(NOT name IN_LIST inputs AND NOT name IN_LIST expected)
    string(APPEND failures "unexpected file ${name}\n")
  endif()
endforeach()

if(failures)
  message(FATAL_ERROR "${CASE}:\n${failures}(files left in ${WORK})")
endif()
file(REMOVE_RECURSE "${WORK}")
