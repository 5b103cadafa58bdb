# Installs a build tree into a fresh prefix and checks what is there against
# the expected files: exactly those files and their folders, each byte for
# byte the built file it copies and, with EXECUTABLE_BITS, executable. With
# CPACK the tree's package is made too: one ZIP archive whose content, under
# a single folder TORVA/, passes the same check.
# Variables: TREE (the build tree), EXPECTED (a CMake file that sets
# expected_files to "name=built file" entries), WORK (a scratch folder,
# emptied first), EXECUTABLE_BITS, CPACK (the cpack program).
cmake_minimum_required(VERSION 3.25)
foreach(var TREE EXPECTED WORK)
  if(NOT DEFINED ${var})
    message(FATAL_ERROR "install_layout.cmake: ${var} is not set")
  endif()
endforeach()
include("${EXPECTED}")

function(run_or_fail)
  execute_process(COMMAND ${ARGN} RESULT_VARIABLE status OUTPUT_VARIABLE output
                  ERROR_VARIABLE output)
  if(NOT status EQUAL 0)
    string(REPLACE ";" " " command "${ARGN}")
    message(FATAL_ERROR "${command} failed (${status}):\n${output}")
  endif()
endfunction()

set(failures "")

# check_layout(ROOT WHAT): adds to failures what differs under ROOT.
function(check_layout root what)
  set(expected_entries "")
  foreach(entry IN LISTS expected_files)
    string(FIND "${entry}" "=" at)
    string(SUBSTRING "${entry}" 0 ${at} name)
    math(EXPR at "${at} + 1")
    string(SUBSTRING "${entry}" ${at} -1 built)
    get_filename_component(folder "${name}" DIRECTORY)
    list(APPEND expected_entries "${folder}" "${name}")
    if(NOT EXISTS "${root}/${name}")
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

file(REMOVE_RECURSE "${WORK}")
run_or_fail(${CMAKE_COMMAND} --install "${TREE}" --prefix "${WORK}/prefix")
check_layout("${WORK}/prefix" "cmake --install")

if(CPACK)
  run_or_fail(${CPACK} --config "${TREE}/CPackConfig.cmake" -B "${WORK}/package")
  file(GLOB archives "${WORK}/package/*.zip")
  list(LENGTH archives count)
  if(NOT count EQUAL 1)
    string(APPEND failures "cpack: made ${count} ZIP archives (${archives}), expected one\n")
  else()
    file(MAKE_DIRECTORY "${WORK}/unpacked")
    run_or_fail(${CMAKE_COMMAND} -E chdir "${WORK}/unpacked" ${CMAKE_COMMAND} -E tar xf
                "${archives}")
    file(GLOB top RELATIVE "${WORK}/unpacked" "${WORK}/unpacked/*")
    if(NOT top STREQUAL "TORVA")
      string(APPEND failures "the ZIP archive: holds ${top} at its top, expected TORVA alone\n")
    else()
      check_layout("${WORK}/unpacked/TORVA" "the ZIP archive")
    endif()
  endif()
endif()

if(failures)
  message(FATAL_ERROR "${failures}")
endif()
