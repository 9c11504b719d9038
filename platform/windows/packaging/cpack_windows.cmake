# Read by cpack before it builds the zip and the installer.

# Every time inside the zip is SOURCE_DATE_EPOCH, which cpack honours, so
# that two builds of the same source give the same bytes. Unless the caller
# chose one, it is the time of the last commit, or outside a git clone the
# release date.
if(NOT DEFINED ENV{SOURCE_DATE_EPOCH})
    execute_process(COMMAND git -C "${CPACK_QUORVANE_SOURCE_DIR}" log -1 --format=%ct
                    OUTPUT_VARIABLE epoch OUTPUT_STRIP_TRAILING_WHITESPACE
                    RESULT_VARIABLE git_failed ERROR_QUIET)
    if(git_failed OR NOT epoch MATCHES "^[0-9]+$")
        set(epoch ${CPACK_QUORVANE_RELEASE_EPOCH})
    endif()
    set(ENV{SOURCE_DATE_EPOCH} ${epoch})
endif()

# The zip unpacks into one folder, Quorvane, whatever the zip is called;
# the installer asks where to put its files.
set(CPACK_INCLUDE_TOPLEVEL_DIRECTORY OFF)
if(CPACK_GENERATOR STREQUAL "ZIP")
    set(CPACK_PACKAGING_INSTALL_PREFIX /Quorvane)
endif()
