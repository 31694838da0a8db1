# Windows (cross-compiled with mingw-w64, tests under wine): the Win32 services; the window on
# Win32 with freeglut and GLEW built for it (cmake/windows_libraries.cmake); a zip.
include(${CMAKE_SOURCE_DIR}/cmake/windows_libraries.cmake)
set(GLOAM_PLATFORM_SOURCES win32.cpp)
set(GLOAM_PLATFORM_LIBRARIES user32 winmm synchronization)
# WaitOnAddress came with Windows 8.
set(GLOAM_PLATFORM_DEFINITIONS _WIN32_WINNT=0x0602)
set(GLOAM_FRONT_ENDS window)
set(GLOAM_WINDOW_SYSTEM win32)
set(GLOAM_PACKAGING ${CMAKE_SOURCE_DIR}/cmake/windows_package.cmake)
# The tests: GoogleTest built for Windows from Debian's sources; each test binary runs whole
# under wine as one ctest test, since a wine start costs seconds.
set(GLOAM_GOOGLETEST_SOURCE /usr/src/googletest)
set(GLOAM_TESTS_RUN_WHOLE ON)
