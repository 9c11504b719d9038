# Run by cpack after it has made a package. cpack's zip lists the files in
# the order the file system gives them, with the modes the umask left and
# times in the local time zone (a zip keeps no zone) beside the file
# system's own. The zip is made again from the same files by make_zip.py:
# sorted, each 644, every time SOURCE_DATE_EPOCH (set in cpack_windows.cmake),
# so that the same source gives the same bytes.
foreach(package IN LISTS CPACK_PACKAGE_FILES)
    if(NOT package MATCHES "\\.zip$")
        continue()
    endif()
    set(tree ${package}.tree)
    file(REMOVE_RECURSE ${tree})
    file(MAKE_DIRECTORY ${tree})
    execute_process(COMMAND ${CMAKE_COMMAND} -E tar xf ${package} WORKING_DIRECTORY ${tree}
                    COMMAND_ERROR_IS_FATAL ANY)
    file(REMOVE ${package})
    execute_process(COMMAND ${CPACK_QUORVANE_PYTHON} ${CPACK_QUORVANE_MAKE_ZIP} ${package} ${tree}
                            $ENV{SOURCE_DATE_EPOCH}
                    COMMAND_ERROR_IS_FATAL ANY)
    file(REMOVE_RECURSE ${tree})
endforeach()
