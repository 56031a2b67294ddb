# brx_add_test(<name> [WITHOUT_WIDGETS] SOURCES <files...> LIBS <targets...>)
# One Qt Test executable per test file, run headless by ctest. WITHOUT_WIDGETS links only the
# window-less test support (the test server and certificates) and checks that nothing the test
# links brings Qt Widgets in: for tests of the layers below the windows.
function(brx_add_test name)
  cmake_parse_arguments(T "WITHOUT_WIDGETS" "" "SOURCES;LIBS" ${ARGN})
  add_executable(${name} ${T_SOURCES})
  if(T_WITHOUT_WIDGETS)
    target_link_libraries(${name} PRIVATE brx_flags brx_test_server Qt6::Test ${T_LIBS})
    brx_require_no_widgets(${name})
  else()
    target_link_libraries(${name} PRIVATE brx_flags brx_test_support Qt6::Test ${T_LIBS})
  endif()
  add_test(NAME ${name} COMMAND ${name})
  set_tests_properties(${name} PROPERTIES
    ENVIRONMENT "QT_QPA_PLATFORM=offscreen;LC_ALL=C.UTF-8"
    TIMEOUT 300)
endfunction()
