# Writes the page's service worker with the page's files and a cache named for their contents.
#   cmake -DTEMPLATE=page_worker.js.in -DWORKER=page_worker.js -DSITE=build/web -DFILES=a,b -P worker_script.cmake
string(REPLACE "," ";" FILES "${FILES}")
set(digests "")
set(PAGE_FILES "'./'")
foreach(file ${FILES})
  file(SHA256 ${SITE}/${file} digest)
  string(APPEND digests "${file}:${digest}\n")
  string(APPEND PAGE_FILES ", '${file}'")
endforeach()
string(SHA256 build "${digests}")
string(SUBSTRING ${build} 0 16 PAGE_BUILD)
configure_file(${TEMPLATE} ${WORKER} @ONLY)
