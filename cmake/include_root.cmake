# quorvane_include_root(TARGET FOLDER...): gives TARGET a public include
# root in the build tree that holds the named source folders alone, each
# under its own path ("forms"). A target then reaches the headers
# of its own folder and of the targets it links, and the compiler refuses an
# include of any other: the layers cannot look sideways or upwards.
function(quorvane_include_root target)
    set(root ${PROJECT_BINARY_DIR}/include_roots/${target})
    foreach(folder IN LISTS ARGN)
        cmake_path(GET folder PARENT_PATH parent)
        file(MAKE_DIRECTORY ${root}/${parent})
        file(CREATE_LINK ${PROJECT_SOURCE_DIR}/${folder} ${root}/${folder} SYMBOLIC)
    endforeach()
    get_target_property(type ${target} TYPE)
    if(type STREQUAL INTERFACE_LIBRARY)
        target_include_directories(${target} INTERFACE ${root})
    else()
        target_include_directories(${target} PUBLIC ${root})
    endif()
endfunction()
