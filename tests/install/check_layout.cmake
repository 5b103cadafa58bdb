# What the installation checks share. check_layout takes expected_files, set
# by the script's EXPECTED file as "name=built file" entries (an empty built
# file for a file whose content does not matter), and EXECUTABLE_BITS.

# require_variables(SCRIPT VARIABLE...): stops when one of them is not set.
function(require_variables script)
  foreach(var IN LISTS ARGN)
    if(NOT DEFINED ${var})
      message(FATAL_ERROR "${script}: ${var} is not set")
    endif()
  endforeach()
endfunction()

function(run_or_fail)
  execute_process(COMMAND ${ARGN} RESULT_VARIABLE status OUTPUT_VARIABLE output
                  ERROR_VARIABLE output)
  if(NOT status EQUAL 0)
    string(REPLACE ";" " " command "${ARGN}")
    message(FATAL_ERROR "${command} failed (${status}):\n${output}")
  endif()
endfunction()

set(failures "")

# check_layout(ROOT WHAT): adds to failures what differs under ROOT: exactly
# the expected files and their folders, each byte for byte the built file it
# copies and, with EXECUTABLE_BITS, each copy executable.
function(check_layout root what)
  set(expected_entries "")
  foreach(entry IN LISTS expected_files)
    string(FIND "${entry}" "=" at)
    string(SUBSTRING "${entry}" 0 ${at} name)
    math(EXPR at "${at} + 1")
    string(SUBSTRING "${entry}" ${at} -1 built)
    get_filename_component(folder "${name}" DIRECTORY)
    if(folder)
      list(APPEND expected_entries "${folder}")
    endif()
    list(APPEND expected_entries "${name}")
    if(NOT EXISTS "${root}/${name}" OR built STREQUAL "")
      continue()
    endif()
    execute_process(COMMAND ${CMAKE_COMMAND} -E compare_files "${built}" "${root}/${name}"
                    RESULT_VARIABLE differs)
    if(NOT differs EQUAL 0)
      string(APPEND failures "${what}: ${name} is not a copy of ${built}\n")
    endif()
    if(EXECUTABLE_BITS)
      execute_process(COMMAND test -x "${root}/${name}" RESULT_VARIABLE not_executable)
      if(NOT not_executable EQUAL 0)
        string(APPEND failures "${what}: ${name} is not executable\n")
      endif()
    endif()
  endforeach()
  list(REMOVE_DUPLICATES expected_entries)
  list(SORT expected_entries)
  file(GLOB_RECURSE found LIST_DIRECTORIES true RELATIVE "${root}" "${root}/*")
  list(SORT found)
  if(NOT found STREQUAL expected_entries)
    string(REPLACE ";" "\n  " found_lines "${found}")
    string(REPLACE ";" "\n  " expected_lines "${expected_entries}")
    string(APPEND failures
           "${what}: holds\n  ${found_lines}\nexpected\n  ${expected_lines}\n")
  endif()
  set(failures "${failures}" PARENT_SCOPE)
endfunction()
