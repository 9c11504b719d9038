# Windows, cross-built with MinGW-w64: Qt's own platform plugin.
find_package(Qt6 6.4 COMPONENTS Widgets REQUIRED)

include(${PROJECT_SOURCE_DIR}/cmake/debian_build_flags.cmake)
# MinGW's stack protector and fortified functions live in libssp.
target_link_libraries(quorvane_hardening INTERFACE ssp)

# The program sits at the top of its folder, beside the libraries it loads.
set(QUORVANE_INSTALL_GAMESDIR .)
# The build makes the folder, its zip and the installer alone; the tests of
# the Linux build play it under Wine.
set(QUORVANE_DOWNLOAD_ONLY TRUE)

function(quorvane_add_program target)
    add_executable(${target} ${ARGN})
    install(TARGETS ${target} RUNTIME DESTINATION ${QUORVANE_INSTALL_GAMESDIR})
endfunction()
