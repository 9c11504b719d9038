# What the downloads (the Windows zip and installer, the web zip) carry
# beside the game, as the licences of what they hold ask: the notices,
# THIRD-PARTY-NOTICES.txt, made from the Qt the game is built with and from
# the files that come from the system; and the source archive that goes
# beside the downloads, quorvane-<version>-source.tar.gz
# (`cmake --build BUILD --target source_archive`).

find_package(Python3 COMPONENTS Interpreter REQUIRED)
# The Debian source package of the Qt found (kept with it, or fetched again
# for a Qt built before it was kept).
execute_process(COMMAND ${PROJECT_SOURCE_DIR}/tools/qt-source-package ${QT6_INSTALL_PREFIX}
                OUTPUT_VARIABLE QUORVANE_QT_SOURCE OUTPUT_STRIP_TRAILING_WHITESPACE
                COMMAND_ERROR_IS_FATAL ANY)

# quorvane_notices(PLATFORM [LABEL=]FILE...): the notices for the platform
# (windows or web), naming each file that comes from the system; sets
# QUORVANE_NOTICES to the file. They are written on every build, as the
# commit they name changes, and replace the last only when they differ.
function(quorvane_notices platform)
    set(notices ${PROJECT_BINARY_DIR}/THIRD-PARTY-NOTICES.txt)
    set(shipped)
    foreach(file IN LISTS ARGN)
        list(APPEND shipped --shipped ${file})
    endforeach()
    add_custom_target(quorvane_notices ALL
        COMMAND Python3::Interpreter ${PROJECT_SOURCE_DIR}/packaging/third_party_notices.py
                ${notices}.new --platform ${platform} --version ${PROJECT_VERSION}
                --source-dir ${PROJECT_SOURCE_DIR} --qt ${QT6_INSTALL_PREFIX}
                --qt-source ${QUORVANE_QT_SOURCE} --cache ${PROJECT_BINARY_DIR}/qt-attributions.json
                ${shipped}
        COMMAND ${CMAKE_COMMAND} -E copy_if_different ${notices}.new ${notices}
        BYPRODUCTS ${notices}
        COMMENT "Writing the third-party notices"
        VERBATIM)
    set(QUORVANE_NOTICES ${notices} PARENT_SCOPE)
endfunction()

add_custom_target(source_archive
    COMMAND Python3::Interpreter ${PROJECT_SOURCE_DIR}/packaging/source_archive.py
            ${PROJECT_BINARY_DIR}/quorvane-${PROJECT_VERSION}-source.tar.gz ${PROJECT_SOURCE_DIR}
            ${QUORVANE_QT_SOURCE} ${PROJECT_VERSION}
    COMMENT "Making quorvane-${PROJECT_VERSION}-source.tar.gz"
    VERBATIM)
