# quorvane_include_root(TARGET [PRIVATE] FOLDER...): gives TARGET a public
# include root in the build tree that holds the named source folders alone,
# each under its own path ("forms", "platform/x11"). A target then reaches
# the headers of its own folder and of the targets it links, and the
# compiler refuses an include of any other: the layers cannot look sideways
# or upwards. A PRIVATE root is the target's own, for the code a system's
# folder adds to a layer: the targets that link it do not see it.
function(quorvane_include_root target)
    cmake_parse_arguments(PARSE_ARGV 1 arg "PRIVATE" "" "")
    set(root ${PROJECT_BINARY_DIR}/include_roots/${target})
    set(scope PUBLIC)
    if(arg_PRIVATE)
        set(root ${root}.private)
        set(scope PRIVATE)
    endif()
    foreach(folder IN LISTS arg_UNPARSED_ARGUMENTS)
        cmake_path(GET folder PARENT_PATH parent)
        file(MAKE_DIRECTORY ${root}/${parent})
        file(CREATE_LINK ${PROJECT_SOURCE_DIR}/${folder} ${root}/${folder} SYMBOLIC)
    endforeach()
    get_target_property(type ${target} TYPE)
    if(type STREQUAL INTERFACE_LIBRARY)
        set(scope INTERFACE)
    endif()
    target_include_directories(${target} ${scope} ${root})
endfunction()
