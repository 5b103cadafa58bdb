# The installation: `cmake --install` lays out the install folder that the
# drivers expect, with the prefix C:/TORVA on Windows and
# $TORVA_DRIVE_C/TORVA on Linux:
#   bin/    sedarun and pelurun
#   PROGS/  kaldo twice, under the names that the drivers stage
# The external programs and their data files go into PROGS/ beside it. No
# stand-in, test, benchmark or fuzz program is installed.
install(TARGETS sedarun pelurun RUNTIME DESTINATION bin)
foreach(staged_name KALDO_SEDA.EXE KALDO_PELU.EXE)
  install(PROGRAMS $<TARGET_FILE:kaldo> DESTINATION PROGS RENAME ${staged_name})
endforeach()

# Windows: `cpack` makes one ZIP archive of the same layout under TORVA/, to
# unpack into C:\. It is named after the build folder (torva-windows.zip,
# torva-windows-product.zip), so that the archives of two builds made into
# one package folder do not replace each other.
if(WIN32)
  get_filename_component(build_folder_name ${CMAKE_BINARY_DIR} NAME)
  set(CPACK_GENERATOR ZIP)
  set(CPACK_PACKAGE_FILE_NAME torva-${build_folder_name})
  set(CPACK_INCLUDE_TOPLEVEL_DIRECTORY OFF)
  set(CPACK_PACKAGING_INSTALL_PREFIX /TORVA)
  include(CPack)
endif()
