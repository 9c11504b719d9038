# The Linux desktop: Qt on X11, the package's hardening flags and the tests.
find_package(Qt6 6.4 COMPONENTS Widgets Test REQUIRED)
# xcb: the display check before Qt starts and the window states Qt has no API for.
find_package(PkgConfig REQUIRED)
pkg_check_modules(XCB REQUIRED IMPORTED_TARGET xcb)
# fontconfig: which installed files give the design's faces.
pkg_check_modules(FONTCONFIG REQUIRED IMPORTED_TARGET fontconfig)

include(${PROJECT_SOURCE_DIR}/cmake/debian_build_flags.cmake)
# Full RELRO: relocations resolved at start-up and then made read-only.
target_link_options(quorvane_hardening INTERFACE LINKER:-z,relro LINKER:-z,now)

# The desktop's build makes the tests, the package and the benchmarks.
set(QUORVANE_DOWNLOAD_ONLY FALSE)

function(quorvane_add_program target)
    add_executable(${target} ${ARGN})
    install(TARGETS ${target} RUNTIME DESTINATION ${QUORVANE_INSTALL_GAMESDIR})
endfunction()
