# Runs scripts/install-standins.sh on a build tree into a fresh install
# folder and checks what is there against the expected files (see
# check_layout.cmake); then on a tree without stand-ins, where it must fail
# and say which file is missing.
# Variables: SCRIPT (install-standins.sh), TREE (the build tree), EXPECTED,
# WORK (a scratch folder, emptied first), EXECUTABLE_BITS.
cmake_minimum_required(VERSION 3.25)
include(${CMAKE_CURRENT_LIST_DIR}/check_layout.cmake)
require_variables(install_standins.cmake SCRIPT TREE EXPECTED WORK)
include("${EXPECTED}")

file(REMOVE_RECURSE "${WORK}")
run_or_fail("${SCRIPT}" "${WORK}/PROGS" "${TREE}")
check_layout("${WORK}/PROGS" "install-standins.sh ${TREE}")

file(MAKE_DIRECTORY "${WORK}/unbuilt")
execute_process(COMMAND "${SCRIPT}" "${WORK}/nothing" "${WORK}/unbuilt"
                RESULT_VARIABLE status ERROR_VARIABLE said)
if(status EQUAL 0 OR NOT said MATCHES "unbuilt/tools/standins/SOLVARN is missing"
   OR EXISTS "${WORK}/nothing")
  string(APPEND failures "install-standins.sh on a tree without stand-ins: status ${status}, "
                         "said \"${said}\"\n")
endif()

if(failures)
  message(FATAL_ERROR "${failures}")
endif()
