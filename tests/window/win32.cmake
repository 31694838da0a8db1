# The window's suite on Win32: the test programs are built here as .exe files; the tests are the
# default build's window_tests, with the same harness and screen oracle, starting each program
# under wine (wine-run --exec) in their own Xvfb.
set(GLOAM_HOST_WINDOW_TESTS ${CMAKE_SOURCE_DIR}/build/default/tests/window/window_tests CACHE FILEPATH
  "The Linux window_tests binary (the default preset's) that drives the Windows programs")

# One ctest test per suite; wine's programs run one at a time, since they share one
# wineserver while each test binary has its own Xvfb.
# Left to the Linux runs, for reasons of wine's: the keys of each keyboard layout (wine reads the
# X keyboard map once, at its start, and types with Windows' rules: AltGr types its character, a
# dead key composes); the time-out on libfaketime's fast clocks (wine takes the calendar time from its
# wineserver, shared by every program of the prefix).
set(linux_only *EachLayoutsKeysReachBothQueues:*TheSunComesUpWhenTheTimeRunsOut*)
# Of Soak, the close request at every screen of the game; of Desktop, the window's icon and
# process.
foreach(suite Keys CloseRequest ErrorReport CriticalError Presentation Game Soak Desktop)
  set(filter ${suite}.*:*/${suite}.*-${linux_only})
  if(suite STREQUAL Game)
    # The window's own game tests and the game suite on the window driver.
    set(filter Game.*:Window/*-${linux_only})
  elseif(suite STREQUAL Soak)
    set(filter Soak.CloseRequest*)
  elseif(suite STREQUAL Desktop)
    set(filter Desktop.TheWindowCarries*)
  endif()
  add_test(NAME windows_e2e.${suite} COMMAND ${GLOAM_HOST_WINDOW_TESTS} --gtest_filter=${filter})
  set_tests_properties(windows_e2e.${suite} PROPERTIES LABELS e2e TIMEOUT 900 RUN_SERIAL ON
    ENVIRONMENT "LC_ALL=C;GLOAM_E2E_WINDOWS_PROGRAMS=${CMAKE_BINARY_DIR};GLOAM_E2E_LAUNCHER=${CMAKE_BINARY_DIR}/wine-run")
endforeach()
# The suites run in the POSIX locale, where wine types no character for a letter outside its code
# page; the game's layouts again in a UTF-8 locale, where it does.
add_test(NAME windows_e2e.LayoutsInUtf8 COMMAND ${GLOAM_HOST_WINDOW_TESTS} --gtest_filter=*EachLayout*-${linux_only})
set_tests_properties(windows_e2e.LayoutsInUtf8 PROPERTIES LABELS e2e TIMEOUT 900 RUN_SERIAL ON
  ENVIRONMENT "LC_ALL=C.UTF-8;GLOAM_E2E_WINDOWS_PROGRAMS=${CMAKE_BINARY_DIR};GLOAM_E2E_LAUNCHER=${CMAKE_BINARY_DIR}/wine-run")
