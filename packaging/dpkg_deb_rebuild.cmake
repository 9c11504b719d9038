# Run by cpack after it has made the .deb. cpack writes the outer ar archive
# with the modes its temporary files got from the umask, so two people
# building the same source could get different bytes. dpkg-deb, Debian's own
# tool, builds the package again from the same files and control data: it
# sorts the entries, gives every file to root, writes fixed ar headers and
# takes every time from SOURCE_DATE_EPOCH (set in cpack_checks.cmake).
foreach(deb IN LISTS CPACK_PACKAGE_FILES)
    set(tree ${deb}.tree)
    file(REMOVE_RECURSE ${tree})
    execute_process(COMMAND dpkg-deb --raw-extract ${deb} ${tree} COMMAND_ERROR_IS_FATAL ANY)
    # The two folders the extraction made itself took the umask's modes.
    file(CHMOD ${tree} ${tree}/DEBIAN
         PERMISSIONS OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE
                     WORLD_READ WORLD_EXECUTE)
    execute_process(COMMAND dpkg-deb --root-owner-group -Zgzip --build ${tree} ${deb}
                    OUTPUT_QUIET COMMAND_ERROR_IS_FATAL ANY)
    file(REMOVE_RECURSE ${tree})
endforeach()
