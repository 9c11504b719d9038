# Puts quorvane.js and quorvane.wasm into the site under names that carry a
# hash of both (quorvane.<hash>.js and quorvane.<hash>.wasm), removes the
# files of earlier builds, and writes index.html, which loads them by those
# names and knows the program's size. A browser may keep the two files for
# good: a new build has new names, and index.html is always revalidated.
#
# cmake -DSITE=dir -DJS=file -DWASM=file -DINDEX=template -DPROJECT_VERSION=v -P name_program.cmake
file(SHA256 ${JS} js_hash)
file(SHA256 ${WASM} wasm_hash)
string(SHA256 hash "${js_hash}${wasm_hash}")
string(SUBSTRING ${hash} 0 12 hash)
set(QUORVANE_JS quorvane.${hash}.js)
set(QUORVANE_WASM quorvane.${hash}.wasm)
file(SIZE ${WASM} QUORVANE_WASM_BYTES)

file(GLOB earlier ${SITE}/quorvane.js ${SITE}/quorvane.wasm ${SITE}/quorvane.*.js
                  ${SITE}/quorvane.*.wasm)
list(REMOVE_ITEM earlier ${SITE}/${QUORVANE_JS} ${SITE}/${QUORVANE_WASM})
if(earlier)
    file(REMOVE ${earlier})
endif()
file(COPY_FILE ${JS} ${SITE}/${QUORVANE_JS} ONLY_IF_DIFFERENT)
file(COPY_FILE ${WASM} ${SITE}/${QUORVANE_WASM} ONLY_IF_DIFFERENT)
configure_file(${INDEX} ${SITE}/index.html @ONLY)
