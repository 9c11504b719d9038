# The layers may only look downwards: the rules include nothing of Qt or of
# the windows; the forms layer nothing of the rules or the game's windows;
# the game's windows nothing of the program's start or of a system. Each
# system's code is in its folder, platform/<name>/, which includes its own
# system's headers, the forms layer's headers that ask for it and the
# program's start (platform/platform.h), and nothing else of ours; and no
# code outside platform/ names a system. Both forms of #include are read:
# the include roots make either reach the same headers.
cmake_minimum_required(VERSION 3.25)
set(systems x11 windows web none)
list(TRANSFORM systems PREPEND platform/ OUTPUT_VARIABLE system_folders)
foreach(folder IN ITEMS rules forms screens app LISTS system_folders)
    if(NOT IS_DIRECTORY ${SOURCE_DIR}/${folder})
        message(SEND_ERROR "${folder}/: missing; the checks below would pass on no sources")
    endif()
endforeach()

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

# Any path going up (../) leaves the layer's own folder; a quoted name
# without a folder is no header of its own either, as every layer names its
# headers from the root ("forms/…").
set(up "\\.\\./")
set(bare "^\"[^/]*\"$")
set(ours "^[<\"](rules|forms|screens|app|platform|tools|tests|bench)/")
refuse(rules "the rules include a window header" "^[<\"]Q" ${ours} ${up} ${bare}
       EXCEPT "^[<\"]rules/[^.]")
refuse(forms "the forms layer includes the game" ${ours} ${up} ${bare}
       EXCEPT "^[<\"]forms/[^.]")
refuse(screens "the windows include the program's start" ${ours} ${up} ${bare}
       EXCEPT "^[<\"](rules|forms|screens)/[^.]")
refuse(app "the program includes a system's code" ${ours} ${up} ${bare}
       EXCEPT "^[<\"](rules|forms|screens|app)/[^.]" "^[<\"]platform/platform\\.h[>\"]$")

# Each system's headers, which its own folder alone includes.
set(x11_headers "^<(xcb|X11|fontconfig)/")
set(windows_headers "^<windows\\.h>$")
set(web_headers "^<emscripten[/.]")
set(none_headers)
set(boundary "^[<\"]forms/(blocked_windows|focus_handoff|metric_faces|window_list_states|forms_runtime)\\.h[>\"]$")
foreach(system IN LISTS systems)
    set(others)
    foreach(other IN LISTS systems)
        if(NOT other STREQUAL system)
            list(APPEND others ${${other}_headers})
        endif()
    endforeach()
    refuse(platform/${system} "a system's code includes more than its system and the boundary"
           ${ours} ${up} ${bare} ${others}
           EXCEPT ${boundary} "^[<\"]platform/platform\\.h[>\"]$" "^[<\"]platform/${system}/[^.]")
endforeach()

# Outside platform/, no code names a system: none of the compilers' and
# Qt's system macros, the systems' headers or libraries, or Qt's platform
# names. Comments may say why the code is as it is, and are not read. The
# tests and the benchmark drive the desktop, the web and the Windows builds
# themselves and are not the game's code.
set(cxx_names "(^|[^a-z0-9_])(q_os_[a-z0-9_]+|q_ws_[a-z0-9_]+|_win32|_win64|win32|__mingw[0-9]*__|__linux__|__emscripten__|emscripten|wasm|xcb|x11|fontconfig)([^a-z0-9_]|$)" "[<\"]windows\\.h[>\"]")
set(cmake_names "(^|[^a-z0-9_])(win32|mingw|unix|apple|android|emscripten|wasm|xcb|x11|fontconfig)([^a-z0-9_]|$)" "quorvane_platform[ \t]+strequal")
function(names_no_system source comment patterns)
    file(STRINGS ${source} lines)
    set(number 0)
    foreach(line IN LISTS lines)
        math(EXPR number "${number} + 1")
        string(REGEX REPLACE "${comment}.*" "" code "${line}")
        string(TOLOWER "${code}" code)
        foreach(pattern IN LISTS ${patterns})
            if(code MATCHES "${pattern}")
                message(SEND_ERROR "${source}:${number}: names a system outside platform/: ${line}")
            endif()
        endforeach()
    endforeach()
endfunction()
foreach(folder IN ITEMS rules forms screens app tools/pictures tools/click_places)
    sources_of(${folder} sources)
    foreach(source IN LISTS sources)
        names_no_system(${source} "//" cxx_names)
    endforeach()
endforeach()
file(GLOB_RECURSE cmake_files ${SOURCE_DIR}/cmake/*.cmake ${SOURCE_DIR}/rules/CMakeLists.txt
     ${SOURCE_DIR}/forms/CMakeLists.txt ${SOURCE_DIR}/screens/CMakeLists.txt
     ${SOURCE_DIR}/app/CMakeLists.txt ${SOURCE_DIR}/packaging/*.cmake
     ${SOURCE_DIR}/packaging/CMakeLists.txt ${SOURCE_DIR}/tools/pictures/CMakeLists.txt
     ${SOURCE_DIR}/tools/click_places/CMakeLists.txt)
foreach(source IN LISTS cmake_files ITEMS ${SOURCE_DIR}/CMakeLists.txt)
    names_no_system(${source} "#" cmake_names)
endforeach()
