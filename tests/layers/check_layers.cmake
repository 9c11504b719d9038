# The layers may only look downwards: the rules include nothing of Qt, xcb or
# the windows; the forms layer nothing of the rules or the game's windows;
# the game's windows nothing of app/. Both forms of #include are read: the
# include roots make either reach the same headers.
function(sources_of folder out)
    file(GLOB_RECURSE sources ${SOURCE_DIR}/${folder}/*.h ${SOURCE_DIR}/${folder}/*.cpp)
    set(${out} ${sources} PARENT_SCOPE)
endfunction()

# The included paths of a source, one per #include line, with its quotes or
# angle brackets.
function(includes_of source out)
    file(STRINGS ${source} lines REGEX "^[ \t]*#[ \t]*include[ \t]*[<\"]")
    set(paths)
    foreach(line IN LISTS lines)
        string(REGEX REPLACE "^[ \t]*#[ \t]*include[ \t]*([<\"][^>\"]*[>\"]).*" "\\1" path "${line}")
        list(APPEND paths "${path}")
    endforeach()
    set(${out} ${paths} PARENT_SCOPE)
endfunction()

# refuse(FOLDER WHAT PATTERNS... [EXCEPT PATTERNS...]): fails for every
# include of a source in FOLDER that matches one of the patterns and none of
# the exceptions.
function(refuse folder what)
    cmake_parse_arguments(PARSE_ARGV 2 arg "" "" "EXCEPT")
    sources_of(${folder} sources)
    foreach(source IN LISTS sources)
        includes_of(${source} paths)
        foreach(path IN LISTS paths)
            set(excepted FALSE)
            foreach(pattern IN LISTS arg_EXCEPT)
                if(path MATCHES "${pattern}")
                    set(excepted TRUE)
                endif()
            endforeach()
            foreach(pattern IN LISTS arg_UNPARSED_ARGUMENTS)
                if(NOT excepted AND path MATCHES "${pattern}")
                    message(SEND_ERROR "${source}: ${what}: #include ${path}")
                endif()
            endforeach()
        endforeach()
    endforeach()
endfunction()

# Any path going up (../) leaves the layer's own folder.
set(up "\\.\\./")
set(ours "^[<\"](rules|screens|app|tools|tests|bench)/")
refuse(rules "the rules include a window header" "^[<\"](Q|xcb/)" ${ours} ${up}
       EXCEPT "^[<\"]rules/[^.]")
# The forms layer names its own headers from the root ("screens/forms/…"),
# so that a quoted name without a folder is no header of its own either.
refuse(screens/forms "the forms layer includes the game" ${ours} "^\"[^/]*\"$" ${up}
       EXCEPT "^[<\"]screens/forms/[^.]")
refuse(screens "the windows include the program's start" ${ours} ${up}
       EXCEPT "^[<\"](rules|screens)/[^.]")
