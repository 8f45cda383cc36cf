# QUORVANE_TEST_SLOWNESS (default 1) as a whole number, rounded up, for the limits the build
# itself sets; anything that is not a number of at least 1 counts as 1 here (ctest refuses it
# when the tests run).
function(quorvane_test_slowness_whole out)
  string(STRIP "$ENV{QUORVANE_TEST_SLOWNESS}" _slowness)
  set(_whole 1)
  set(_fraction "")
  if(_slowness MATCHES "^([0-9]+)(\\.([0-9]*))?$")
    set(_whole "${CMAKE_MATCH_1}")
    set(_fraction "${CMAKE_MATCH_3}")
  endif()
  if(_fraction MATCHES "[1-9]")
    math(EXPR _whole "${_whole} + 1")
  endif()
  if(_whole LESS 1)
    set(_whole 1)
  endif()
  set(${out} ${_whole} PARENT_SCOPE)
endfunction()
