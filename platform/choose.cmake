# Chooses the system the game is built for, from the toolchain, and reads
# its folder's system.cmake: the packages it finds and how it builds the
# program. The folder's CMakeLists.txt, added after the layers, puts its
# code into them. This is the one place the build names the systems.
if(EMSCRIPTEN)
    set(QUORVANE_PLATFORM web)
elseif(WIN32)
    set(QUORVANE_PLATFORM windows)
else()
    set(QUORVANE_PLATFORM x11)
endif()
include(${CMAKE_CURRENT_LIST_DIR}/${QUORVANE_PLATFORM}/system.cmake)
