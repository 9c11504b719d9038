# The game runs one event loop, the application's: a prompt or dialog that
# waits inside a handler runs a second one, which the web build cannot
# run without instrumenting every function that may be on the stack (and
# which lets input queued meanwhile run handlers within handlers). This
# fails on every call that starts one, outside comments.
set(starts
    "QEventLoop"
    "(^|[^A-Za-z_])exec[ \t]*\\("
    "processEvents"
    "QInputDialog::get"
    "QMessageBox::(information|warning|critical|question|about)"
    "QTest::qWait")
# The one loop the program runs.
set(allowed "app\\.exec\\(\\)")

set(sources)
foreach(folder IN ITEMS rules forms screens app platform)
    file(GLOB_RECURSE found ${SOURCE_DIR}/${folder}/*.h ${SOURCE_DIR}/${folder}/*.cpp)
    list(APPEND sources ${found})
endforeach()
set(found 0)
foreach(source IN LISTS sources)
    file(STRINGS ${source} lines)
    set(number 0)
    foreach(line IN LISTS lines)
        math(EXPR number "${number} + 1")
        string(REGEX REPLACE "//.*" "" code "${line}")
        string(REGEX REPLACE "${allowed}" "" code "${code}")
        foreach(pattern IN LISTS starts)
            if(code MATCHES "${pattern}")
                message(SEND_ERROR "${source}:${number}: a nested event loop: ${line}")
                math(EXPR found "${found} + 1")
            endif()
        endforeach()
    endforeach()
endforeach()
if(found EQUAL 0)
    list(LENGTH sources count)
    message(STATUS "no nested event loop in ${count} sources")
endif()
