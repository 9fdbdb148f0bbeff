# Writes the title picture as a script that the page loads: a browser lets a page opened as
# a local file load scripts beside it, though it fetches no other files there.
#   cmake -DPICTURE=tangl102.pic -DSCRIPT=tangl102.js -P picture_script.cmake
file(READ ${PICTURE} bytes HEX)
# Two hex digits a byte; the page decodes them back.
file(WRITE ${SCRIPT} "var tanglerooPicture = \"${bytes}\";\n")
