# The flags Debian builds its own packages with (dpkg-buildflags with
# hardening=+all and reproducible=+all), applied to every target of ours.

include(CheckCXXCompilerFlag)
include(CheckPIESupported)

# Position-independent executables, so the loader can place the game anywhere.
set(CMAKE_POSITION_INDEPENDENT_CODE ON)
check_pie_supported(LANGUAGES CXX)

add_compile_options(-fstack-protector-strong -Wformat -Werror=format-security -Wdate-time)
# Control-flow protection: -fcf-protection on x86, -mbranch-protection on
# AArch64; each compiler takes the one its processor has.
foreach(flag IN ITEMS -fstack-clash-protection -fcf-protection -mbranch-protection=standard)
    string(MAKE_C_IDENTIFIER "QUORVANE_HAS${flag}" have_flag)
    check_cxx_compiler_flag(${flag} ${have_flag})
    if(${have_flag})
        add_compile_options(${flag})
    endif()
endforeach()

# _FORTIFY_SOURCE checks buffer sizes the optimiser can see; it does nothing
# (and glibc warns) without optimisation. AddressSanitizer does those checks
# itself and cannot intercept the fortified functions, so the sanitizer build
# goes without it.
if(NOT QUORVANE_SANITIZE)
    add_compile_definitions($<$<NOT:$<CONFIG:Debug>>:_FORTIFY_SOURCE=2>)
endif()

if(WIN32)
    # MinGW's stack protector and fortified functions live in libssp.
    link_libraries(ssp)
else()
    # Full RELRO: relocations resolved at start-up and then made read-only.
    add_link_options(LINKER:-z,relro LINKER:-z,now)
endif()

# No build path in the objects (debug info, __FILE__), so that builds from
# different folders give the same binary and build id. The build folder is
# mapped after the source folder it may lie in, so its own mapping wins.
add_compile_options(-ffile-prefix-map=${PROJECT_SOURCE_DIR}=.
                    -ffile-prefix-map=${PROJECT_BINARY_DIR}=build)
