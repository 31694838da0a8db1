# Linux: the POSIX services (with the end through _exit) and Linux's own; the window on X11
# and the terminal; a Debian package.
set(GLOAM_PLATFORM_SOURCES posix.cpp posix_exit.cpp linux.cpp)
set(GLOAM_PLATFORM_LIBRARIES "")
set(GLOAM_PLATFORM_DEFINITIONS "")
set(GLOAM_FRONT_ENDS window term)
set(GLOAM_WINDOW_SYSTEM x11)
set(GLOAM_PACKAGING ${CMAKE_SOURCE_DIR}/cmake/install.cmake)
# The tests: GoogleTest from the system; each test its own ctest test.
set(GLOAM_GOOGLETEST_SOURCE "")
set(GLOAM_TESTS_RUN_WHOLE OFF)
