# Win32: freeglut and GLEW built for Windows (cmake/windows.cmake names their targets), and the
# Windows libraries the window's hooks and boxes use.
set(window_system_libraries user32 gdi32)
