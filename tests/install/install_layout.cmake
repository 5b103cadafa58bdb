# Installs a build tree into a fresh prefix and checks what is there against
# the expected files: exactly those files and their folders, each byte for
# byte the built file it copies and, with EXECUTABLE_BITS, executable. With
# CPACK the tree's package is made too: one ZIP archive whose content, under
# a single folder TORVA/, passes the same check.
# Variables: TREE (the build tree), EXPECTED (a CMake file that sets
# expected_files to "name=built file" entries), WORK (a scratch folder,
# emptied first), EXECUTABLE_BITS, CPACK (the cpack program).
cmake_minimum_required(VERSION 3.25)
include(${CMAKE_CURRENT_LIST_DIR}/check_layout.cmake)
require_variables(install_layout.cmake TREE EXPECTED WORK)
include("${EXPECTED}")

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
