# Read by cpack before it builds a package.

# The Debian package takes its library dependencies from dpkg-shlibdeps;
# without the tool cpack would quietly leave them out, so stop instead.
if(CPACK_GENERATOR STREQUAL "DEB")
    find_program(QUORVANE_SHLIBDEPS dpkg-shlibdeps)
    if(NOT QUORVANE_SHLIBDEPS)
        message(FATAL_ERROR "dpkg-shlibdeps is missing: install dpkg-dev "
                            "(./setup test does) to build the Debian package.")
    endif()
endif()

# Every time inside the package (file times, the ar and tar headers) is
# SOURCE_DATE_EPOCH, which cpack honours, so that two builds of the same
# source give the same bytes. Unless the caller chose one, it is the time of
# the last commit, or outside a git clone the date of the newest changelog
# entry.
if(NOT DEFINED ENV{SOURCE_DATE_EPOCH})
    execute_process(COMMAND git -C "${CPACK_QUORVANE_SOURCE_DIR}" log -1 --format=%ct
                    OUTPUT_VARIABLE epoch OUTPUT_STRIP_TRAILING_WHITESPACE
                    RESULT_VARIABLE git_failed ERROR_QUIET)
    if(git_failed OR NOT epoch MATCHES "^[0-9]+$")
        execute_process(COMMAND dpkg-parsechangelog -l "${CPACK_QUORVANE_CHANGELOG}" -S Timestamp
                        OUTPUT_VARIABLE epoch OUTPUT_STRIP_TRAILING_WHITESPACE
                        COMMAND_ERROR_IS_FATAL ANY)
    endif()
    set(ENV{SOURCE_DATE_EPOCH} ${epoch})
endif()
