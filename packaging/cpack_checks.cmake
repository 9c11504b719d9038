# Read by cpack before it builds a package. The Debian package takes its
# library dependencies from dpkg-shlibdeps; without the tool cpack would
# quietly leave them out, so stop instead.
if(CPACK_GENERATOR STREQUAL "DEB")
    find_program(QUORVANE_SHLIBDEPS dpkg-shlibdeps)
    if(NOT QUORVANE_SHLIBDEPS)
        message(FATAL_ERROR "dpkg-shlibdeps is missing: install dpkg-dev "
                            "(./setup test does) to build the Debian package.")
    endif()
endif()
