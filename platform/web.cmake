# The browser (the web preset: emscripten, WebAssembly with threads): the POSIX services with the
# page's clock, futex sleeps and end (web.cpp); the front end web/, whose page the browser
# shows; no packaging (build/web/ is the page to publish). Every object is built for threads
# and C++ exceptions (the bad_alloc catches of the runtime); programs get a pool of four
# workers (a page's program three: web/CMakeLists.txt) and 64 MB (four thread stacks do not fit
# in less); the test programs run whole under node.
if(NOT EMSCRIPTEN)
  message(FATAL_ERROR "GLOAM_PLATFORM web builds with emscripten: use the web preset")
endif()
set(GLOAM_PLATFORM_SOURCES posix.cpp web.cpp)
set(GLOAM_PLATFORM_LIBRARIES "")
set(GLOAM_PLATFORM_DEFINITIONS "")
set(GLOAM_FRONT_ENDS web)
set(GLOAM_WINDOW_SYSTEM "")
set(GLOAM_PACKAGING "")

add_compile_options(-pthread -fexceptions)
add_link_options(-pthread -fexceptions -sPTHREAD_POOL_SIZE=4 -sINITIAL_MEMORY=64MB -sEXIT_RUNTIME=1)
# The tests: GoogleTest built for WebAssembly from Debian's sources; each test binary runs whole
# under node as one ctest test, with its main() on a worker of its own, so that the threads it
# starts can be given workers while it waits for them.
set(GLOAM_GOOGLETEST_SOURCE /usr/src/googletest)
set(GLOAM_TESTS_RUN_WHOLE ON)
set(GLOAM_TEST_LINK_OPTIONS -sPROXY_TO_PTHREAD)

# emcc's JavaScript tools take their parser from Debian's node modules, which a node from
# elsewhere does not look in.
set_property(GLOBAL PROPERTY RULE_LAUNCH_LINK "${CMAKE_COMMAND} -E env NODE_PATH=/usr/share/nodejs")

# The test programs run under node; its experimental fetch would take the place of the file
# reads that load the .wasm beside the .js.
find_program(GLOAM_NODE NAMES node nodejs REQUIRED)
set(CMAKE_CROSSCOMPILING_EMULATOR "${GLOAM_NODE};--no-experimental-fetch" CACHE STRING "" FORCE)
