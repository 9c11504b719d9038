# The web: Qt for WebAssembly, built by tools/web/build-qt-wasm.

# Qt built from Debian's source (6.8) leaves its plugins' packages out
# unless told otherwise, and a static Qt would then link no platform
# plugin: the page would abort at once.
set(QT_SKIP_AUTO_PLUGIN_INCLUSION OFF)
find_package(Qt6 6.4 COMPONENTS Widgets REQUIRED)
# Qt asks an emsdk folder for emscripten's version; tools/web/build-qt-wasm
# keeps one standing in for it with Qt, as Debian's emscripten has none.
if(NOT DEFINED ENV{EMSDK})
    set(ENV{EMSDK} ${QT6_INSTALL_PREFIX}/emsdk)
endif()

# The hardening flags are the native code's; WebAssembly runs in the
# browser's sandbox. The targets stay, empty, for the targets that link them.
add_library(quorvane_hardening INTERFACE)
add_library(quorvane_reproducible INTERFACE)

# The build makes the site alone: no tests, packages or benchmarks of the
# desktop's.
set(QUORVANE_DOWNLOAD_ONLY TRUE)

# Qt's own command adds, for WebAssembly, its link options, the plugins a
# static Qt must link in, and the start-up script. It would finish the
# target at the end of app/; this folder's CMakeLists.txt finishes it once
# it has added the system's part.
function(quorvane_add_program target)
    qt_add_executable(${target} MANUAL_FINALIZATION ${ARGN})
    # The page starts the program through this function: Qt 6.4 gives it this
    # name always, Qt 6.8 names it after the target unless told.
    set_target_properties(${target} PROPERTIES QT_WASM_EXPORT_NAME createQtAppInstance)
endfunction()
