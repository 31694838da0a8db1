# The window's suite on X11, built here: window_tests drives the game and the test programs.
gloam_require_library("X11 XTest" X11/extensions/XTest.h Xtst libxtst-dev)
find_package(X11 REQUIRED)

add_library(gloam_window_harness STATIC harness.cpp)
target_include_directories(gloam_window_harness PUBLIC ${CMAKE_SOURCE_DIR})
target_link_libraries(gloam_window_harness PUBLIC X11::X11 X11::Xtst)
target_compile_definitions(gloam_window_harness PRIVATE GLOAM_BINARY_DIR="${CMAKE_BINARY_DIR}")

# With the game suite on the window driver.
file(GLOB test_sources CONFIGURE_DEPENDS *_test.cpp)
add_executable(window_tests ${test_sources} window_driver.cpp ${game_suite_sources})
target_link_libraries(window_tests PRIVATE gloam_window_harness GTest::gtest_main)
gloam_link_program(window_tests gloam_test_support gloam_fakes)
# libfaketime (when present) makes the game's ten minutes pass quickly.
# The comma-decimal locale of the build folder (tests/CMakeLists.txt) plays a game too.
target_compile_definitions(window_tests PRIVATE GLOAM_SOURCE_DIR="${PROJECT_SOURCE_DIR}"
                                                GLOAM_FAKETIME="${GLOAM_FAKETIME_LIBRARY}"
                                                GLOAM_COMMA_LOCALE_DIR="${GLOAM_COMMA_LOCALE_DIR}")
list(TRANSFORM window_test_programs PREPEND e2e_ OUTPUT_VARIABLE program_targets)
add_dependencies(window_tests gloamfiend ${program_targets} gloam_comma_locale)
# In the POSIX locale, as a fresh machine's, a container's or a cron job's environment has it;
# the tests of the keyboard layouts again in a UTF-8 one, as a desktop session has it.
gtest_discover_tests(window_tests PROPERTIES LABELS e2e TIMEOUT 300 ENVIRONMENT LC_ALL=C DISCOVERY_MODE PRE_TEST)
add_test(NAME e2e_layouts_in_utf8 COMMAND window_tests --gtest_filter=*EachLayout*:GermanKeys.*)
set_tests_properties(e2e_layouts_in_utf8 PROPERTIES LABELS e2e TIMEOUT 300 ENVIRONMENT LC_ALL=C.UTF-8)

# Not a test of its own: tools/install-test.sh runs it on the game installed from the .deb.
add_executable(e2e_installed_game installed_game.cpp)
target_link_libraries(e2e_installed_game PRIVATE gloam_window_harness)
gloam_link_program(e2e_installed_game gloam_test_support gloam_fakes)
