# The layers may only look downwards: the rules include nothing of Qt or of
# the windows, and the forms layer nothing of the rules or the game's windows.
function(sources_of folder out)
    file(GLOB_RECURSE sources ${SOURCE_DIR}/${folder}/*.h ${SOURCE_DIR}/${folder}/*.cpp)
    set(${out} ${sources} PARENT_SCOPE)
endfunction()

sources_of(rules rules_sources)
foreach(source IN LISTS rules_sources)
    file(STRINGS ${source} hits REGEX "^#include[ \t]*[<\"](Q|screens/|app/)")
    if(hits)
        message(SEND_ERROR "${source}: the rules include a window header: ${hits}")
    endif()
endforeach()

# The forms layer names its own headers from the root ("screens/forms/…"),
# so any other quoted include, a path going up among them, is the game's.
sources_of(screens/forms forms_sources)
foreach(source IN LISTS forms_sources)
    file(STRINGS ${source} includes REGEX "^#include[ \t]*\"")
    foreach(line IN LISTS includes)
        if(NOT line MATCHES "^#include[ \t]*\"screens/forms/[^\"]*\"" OR line MATCHES "\\.\\.")
            message(SEND_ERROR "${source}: the forms layer includes the game: ${line}")
        endif()
    endforeach()
endforeach()
