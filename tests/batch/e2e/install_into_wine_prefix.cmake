# Installs a Windows build tree into the wine prefix's C:\TORVA, the install
# folder of the drivers' end-to-end test under wine. Variables: TREE.
cmake_minimum_required(VERSION 3.25)
if(NOT DEFINED TREE)
  message(FATAL_ERROR "install_into_wine_prefix.cmake: TREE is not set")
endif()
set(drive_c "$ENV{WINEPREFIX}/dosdevices/c:")
if("$ENV{WINEPREFIX}" STREQUAL "" OR NOT IS_DIRECTORY "${drive_c}")
  message(FATAL_ERROR "no wine prefix with a drive C: (WINEPREFIX is \"$ENV{WINEPREFIX}\"); "
                      "run the tests through scripts/test-all.sh")
endif()
execute_process(COMMAND ${CMAKE_COMMAND} --install "${TREE}" --prefix "${drive_c}/TORVA"
                RESULT_VARIABLE status)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "cmake --install ${TREE} into ${drive_c}/TORVA failed (${status})")
endif()
