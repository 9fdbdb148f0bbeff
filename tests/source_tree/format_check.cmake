# Every C++ file of the repository must read as clang-format leaves it under the repository's
# .clang-format; the check names each file that differs. clang-format's layout changes between
# major versions, so the check holds to the one version that the tree is formatted with.
#
#   cmake -DCLANG_FORMAT=/usr/bin/clang-format-14 -DSOURCE_DIR=<top of the tree> -P format_check.cmake
#
# Build trees inside the source tree (any folder holding a CMakeCache.txt) are not the
# repository's and are skipped.

if(NOT CLANG_FORMAT OR NOT EXISTS "${CLANG_FORMAT}")
  message(FATAL_ERROR "clang-format-14 was not found: install Debian's clang-format package (make test does)")
endif()
execute_process(COMMAND "${CLANG_FORMAT}" --version OUTPUT_VARIABLE version)
if(NOT version MATCHES "version 14\\.")
  message(FATAL_ERROR "the tree is formatted with clang-format 14, and ${CLANG_FORMAT} is: ${version}")
endif()

file(GLOB_RECURSE build_trees LIST_DIRECTORIES false RELATIVE "${SOURCE_DIR}" "${SOURCE_DIR}/*/CMakeCache.txt")
set(skipped "")
foreach(cache IN LISTS build_trees)
  get_filename_component(tree "${cache}" DIRECTORY)
  list(APPEND skipped "${tree}/")
endforeach()

file(GLOB_RECURSE candidates LIST_DIRECTORIES false RELATIVE "${SOURCE_DIR}" "${SOURCE_DIR}/*.cpp" "${SOURCE_DIR}/*.h")
set(files "")
foreach(file IN LISTS candidates)
  set(keep TRUE)
  if(file MATCHES "^\\.git/")
    set(keep FALSE)
  endif()
  foreach(tree IN LISTS skipped)
    string(FIND "${file}" "${tree}" at)
    if(at EQUAL 0)
      set(keep FALSE)
    endif()
  endforeach()
  if(keep)
    list(APPEND files "${file}")
  endif()
endforeach()
list(SORT files)
list(LENGTH files count)
if(count EQUAL 0)
  message(FATAL_ERROR "no C++ files found under ${SOURCE_DIR}")
endif()

execute_process(COMMAND "${CLANG_FORMAT}" --dry-run --Werror --style=file ${files}
  WORKING_DIRECTORY "${SOURCE_DIR}"
  RESULT_VARIABLE status
  ERROR_VARIABLE diagnostics)
if(NOT status EQUAL 0)
  string(REGEX MATCHALL "[^\n]+:[0-9]+:[0-9]+: error: code should be clang-formatted" lines "${diagnostics}")
  set(differing "")
  foreach(line IN LISTS lines)
    string(REGEX REPLACE ":[0-9]+:[0-9]+: error: code should be clang-formatted$" "" file "${line}")
    list(APPEND differing "${file}")
  endforeach()
  list(REMOVE_DUPLICATES differing)
  if(differing)
    list(JOIN differing "\n  " listed)
    message(FATAL_ERROR "these files differ from .clang-format (run clang-format-14 -i on them):\n  ${listed}")
  endif()
  message(FATAL_ERROR "clang-format failed:\n${diagnostics}")
endif()
message(STATUS "${count} C++ files match .clang-format")
