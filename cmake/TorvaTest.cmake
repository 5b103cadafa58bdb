include(GoogleTest)

# torva_add_test(NAME source... LIBS lib...)
# One GoogleTest executable per test file group. Natively each test case is a
# CTest test of its own; a Windows build registers the executable as one CTest
# test that runs through the cross-compiling emulator (wine), so that the
# emulator is not started at build time to discover the cases.
function(torva_add_test name)
  cmake_parse_arguments(ARG "" "" "SOURCES;LIBS" ${ARGN})
  add_executable(${name} ${ARG_SOURCES})
  torva_warnings(${name})
  target_link_libraries(${name} PRIVATE ${ARG_LIBS} GTest::gtest_main)
  if(CMAKE_CROSSCOMPILING)
    add_test(NAME win.${name} COMMAND ${name})
    set_tests_properties(win.${name} PROPERTIES LABELS windows)
  else()
    gtest_discover_tests(${name} DISCOVERY_TIMEOUT 60 PROPERTIES LABELS native)
  endif()
endfunction()
