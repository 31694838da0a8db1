# The browser build (the web preset, emscripten): every object is built for threads and C++
# exceptions, programs get a pool of four workers and 64 MB (four thread stacks do not fit in
# less), and the test programs run whole under node.

# Threads, and the bad_alloc catches of the runtime.
add_compile_options(-pthread -fexceptions)
add_link_options(-pthread -fexceptions -sPTHREAD_POOL_SIZE=4 -sINITIAL_MEMORY=64MB -sEXIT_RUNTIME=1)

# emcc's JavaScript tools take their parser from Debian's node modules, which a node from
# elsewhere does not look in.
set_property(GLOBAL PROPERTY RULE_LAUNCH_LINK "${CMAKE_COMMAND} -E env NODE_PATH=/usr/share/nodejs")

# The test programs run under node; its experimental fetch would take the place of the file
# reads that load the .wasm beside the .js.
find_program(GLOAM_NODE NAMES node nodejs REQUIRED)
set(CMAKE_CROSSCOMPILING_EMULATOR "${GLOAM_NODE};--no-experimental-fetch" CACHE STRING "" FORCE)

# wasm-ld resolves references back into earlier archives by itself; the groups of
# gloam_link_program need only be accepted.
set(CMAKE_CXX_LINK_GROUP_USING_RESCAN "LINKER:--start-group" "LINKER:--end-group")
set(CMAKE_CXX_LINK_GROUP_USING_RESCAN_SUPPORTED TRUE)
