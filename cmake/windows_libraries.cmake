# The Windows build (the windows preset, cross-compiled with mingw-w64): freeglut and GLEW
# built from Debian's source packages, a self-contained gloamfiend.exe, tests run under wine.

# freeglut and GLEW as static libraries, built once into the build folder.
set(windows_libraries ${CMAKE_BINARY_DIR}/libraries)
execute_process(
  COMMAND ${CMAKE_SOURCE_DIR}/tools/build-windows-libraries.sh ${windows_libraries} ${CMAKE_TOOLCHAIN_FILE}
  RESULT_VARIABLE libraries_result)
if(NOT libraries_result EQUAL 0)
  message(FATAL_ERROR "building freeglut and GLEW for Windows failed (tools/install-deps.sh windows installs what it needs)")
endif()

add_library(GLUT::GLUT STATIC IMPORTED)
set_target_properties(GLUT::GLUT PROPERTIES
  IMPORTED_LOCATION ${windows_libraries}/lib/libfreeglut_static.a
  INTERFACE_INCLUDE_DIRECTORIES ${windows_libraries}/include
  INTERFACE_COMPILE_DEFINITIONS FREEGLUT_STATIC
  INTERFACE_LINK_LIBRARIES "opengl32;gdi32;winmm;user32")
add_library(GLEW::GLEW STATIC IMPORTED)
set_target_properties(GLEW::GLEW PROPERTIES
  IMPORTED_LOCATION ${windows_libraries}/lib/libglew32s.a
  INTERFACE_INCLUDE_DIRECTORIES ${windows_libraries}/include
  INTERFACE_COMPILE_DEFINITIONS GLEW_STATIC
  INTERFACE_LINK_LIBRARIES opengl32)
find_package(OpenGL REQUIRED)

# Every program carries its own C++ library, libgcc and winpthread: nothing but Windows'
# own DLLs is needed beside the .exe.
add_link_options(-static)

# Windows programs of the build run under wine, in a wine prefix of the build folder's own
# that the first run makes.
configure_file(${CMAKE_SOURCE_DIR}/cmake/wine-run.sh.in ${CMAKE_BINARY_DIR}/wine-run @ONLY
  FILE_PERMISSIONS OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE WORLD_READ WORLD_EXECUTE)
set(CMAKE_CROSSCOMPILING_EMULATOR ${CMAKE_BINARY_DIR}/wine-run)
