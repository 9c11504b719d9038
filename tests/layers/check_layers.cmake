# The layers may only look downwards: the rules include nothing of Qt or of
# the windows, and the forms layer nothing of the rules or the game's windows.
function(check_includes folder pattern why)
    file(GLOB_RECURSE sources ${SOURCE_DIR}/${folder}/*.h ${SOURCE_DIR}/${folder}/*.cpp)
    foreach(source IN LISTS sources)
        file(STRINGS ${source} hits REGEX "${pattern}")
        if(hits)
            message(SEND_ERROR "${source}: ${why}: ${hits}")
        endif()
    endforeach()
endfunction()

check_includes(rules "^#include[ \t]*[<\"](Q|screens/|app/)" "the rules include a window header")
check_includes(screens/forms "^#include[ \t]*\"(rules/|app/|screens/[^f]|screens/f[^o])"
               "the forms layer includes the game")
