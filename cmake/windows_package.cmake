# The Windows zip: gloamfiend.exe and the README, made by the package target (CPack).
install(TARGETS gloamfiend RUNTIME DESTINATION .)
install(FILES ${CMAKE_SOURCE_DIR}/README.md DESTINATION .)
set(CPACK_GENERATOR ZIP)
set(CPACK_PACKAGE_NAME gloamfiend)
set(CPACK_PACKAGE_FILE_NAME gloamfiend-windows-x86_64)
set(CPACK_INCLUDE_TOPLEVEL_DIRECTORY ON)
include(CPack)
