# Stops configuring with one line that names the Debian package to install when a library the
# build needs is missing (its header or its link library), before the find modules report it
# at length or a target is found missing only when the build files are generated.
#   what     the library's name in the message
#   header   a header of the library's development package, as it is included
#   library  the library's name as the linker takes it (-l<library>)
#   package  the Debian package that holds both
function(gloam_require_library what header library package)
  string(MAKE_C_IDENTIFIER "${header}" id)
  find_path(GLOAM_HEADER_${id} ${header})
  find_library(GLOAM_LIBRARY_${library} ${library})
  mark_as_advanced(GLOAM_HEADER_${id} GLOAM_LIBRARY_${library})
  if(NOT GLOAM_HEADER_${id} OR NOT GLOAM_LIBRARY_${library})
    message(FATAL_ERROR "${what} not found: install ${package}")
  endif()
endfunction()
