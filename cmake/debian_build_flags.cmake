# The flags Debian builds its own packages with (dpkg-buildflags with
# hardening=+all and reproducible=+all), as two interface targets that the
# shipped targets link; tests and tools go without them.

include(CheckCXXCompilerFlag)
include(CheckPIESupported)

# Position-independent executables, so the loader can place the game
# anywhere: the targets linking quorvane_hardening are built as such, and
# CMake links them with -pie where the toolchain supports it.
check_pie_supported(LANGUAGES CXX)

add_library(quorvane_hardening INTERFACE)
set_property(TARGET quorvane_hardening PROPERTY INTERFACE_POSITION_INDEPENDENT_CODE ON)
target_compile_options(quorvane_hardening INTERFACE
    -fstack-protector-strong -Wformat -Werror=format-security -Wdate-time)
# Control-flow protection: -fcf-protection on x86, -mbranch-protection on
# AArch64; each compiler takes the one its processor has.
foreach(flag IN ITEMS -fstack-clash-protection -fcf-protection -mbranch-protection=standard)
    string(MAKE_C_IDENTIFIER "QUORVANE_HAS${flag}" have_flag)
    check_cxx_compiler_flag(${flag} ${have_flag})
    if(${have_flag})
        target_compile_options(quorvane_hardening INTERFACE ${flag})
    endif()
endforeach()

# _FORTIFY_SOURCE checks buffer sizes the optimiser can see; it does nothing
# (and glibc warns) without optimisation. AddressSanitizer does those checks
# itself and cannot intercept the fortified functions, so the sanitizer build
# goes without it. A toolchain may define it already, at another level:
# undefined first, so that ours holds without a redefinition warning.
if(NOT QUORVANE_SANITIZE)
    target_compile_options(quorvane_hardening INTERFACE
        $<$<NOT:$<CONFIG:Debug>>:-U_FORTIFY_SOURCE -D_FORTIFY_SOURCE=2>)
endif()

# What the linker adds for each system is in its platform/<name>/system.cmake.

# No build path in the objects (debug info, __FILE__), so that builds from
# different folders give the same binary and build id. The build folder is
# mapped after the source folder it may lie in, so its own mapping wins.
add_library(quorvane_reproducible INTERFACE)
target_compile_options(quorvane_reproducible INTERFACE
    -ffile-prefix-map=${PROJECT_SOURCE_DIR}=. -ffile-prefix-map=${PROJECT_BINARY_DIR}=build)
