# Writes the program's script for the page: its WebAssembly as hex, which the page decodes and
# hands to emscripten's loader as Module.wasmBinary, before the loader itself.
#   cmake -DLOADER=tangleroo.js -DWASM=tangleroo.wasm -DSCRIPT=site/tangleroo.js -P program_script.cmake
file(READ ${WASM} bytes HEX)
file(READ ${LOADER} loader)
file(WRITE ${SCRIPT} "var tanglerooWasm = \"${bytes}\";\n${loader}")
