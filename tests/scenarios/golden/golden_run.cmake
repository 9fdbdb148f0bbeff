# Runs one golden script with a given program and checks, or records, the SHA-256 of every
# file the run leaves: its dumps and screenshots, the --sound-log, the high-score file, what the
# program wrote to the terminal and its exit status. The recorded hashes (expected.sha256 beside
# this file) come from the program as it was before a change that must not alter its output, so
# a difference names the script and the file whose bytes moved.
#
#   cmake -DPROGRAM=tangleroo -DPICTURE=tangl102.pic -DSCRIPT=menu.script -DWORK_DIR=dir
#         [-DHASHES=expected.sha256 | -DRECORD=file-to-append-to] -P golden_run.cmake
#
# A script may start with these comment lines:
#   # options: ARGS      more arguments for the program (after --headless SCRIPT --sound-log)
#   # picture: missing   the run's directory holds no title picture

foreach(required PROGRAM PICTURE SCRIPT WORK_DIR)
  if(NOT DEFINED ${required})
    message(FATAL_ERROR "golden_run.cmake needs -D${required}=...")
  endif()
endforeach()
if(NOT DEFINED HASHES AND NOT DEFINED RECORD)
  message(FATAL_ERROR "golden_run.cmake needs -DHASHES=... to check or -DRECORD=... to record")
endif()

get_filename_component(script_name "${SCRIPT}" NAME_WE)
file(STRINGS "${SCRIPT}" directives REGEX "^# (options|picture): ")
set(options "")
set(with_picture TRUE)
foreach(line IN LISTS directives)
  if(line MATCHES "^# options: (.*)$")
    separate_arguments(more UNIX_COMMAND "${CMAKE_MATCH_1}")
    list(APPEND options ${more})
  elseif(line STREQUAL "# picture: missing")
    set(with_picture FALSE)
  endif()
endforeach()

file(REMOVE_RECURSE "${WORK_DIR}")
file(MAKE_DIRECTORY "${WORK_DIR}")
if(with_picture)
  file(COPY_FILE "${PICTURE}" "${WORK_DIR}/tangl102.pic")
endif()
execute_process(COMMAND "${PROGRAM}" --headless "${SCRIPT}" --sound-log sound.log ${options}
  WORKING_DIRECTORY "${WORK_DIR}"
  INPUT_FILE /dev/null
  OUTPUT_FILE terminal.txt
  ERROR_FILE errors.txt
  RESULT_VARIABLE status)
file(WRITE "${WORK_DIR}/exit-status.txt" "${status}\n")
# A line naming where the program looked names this run's directory and the build's: each is
# written as a placeholder, so that the recorded bytes hold wherever the tree is built.
file(REAL_PATH "${WORK_DIR}" run_directory)
get_filename_component(program_directory "${PROGRAM}" DIRECTORY)
file(REAL_PATH "${program_directory}/.." build_directory)
file(READ "${WORK_DIR}/errors.txt" errors)
string(REPLACE "${run_directory}" "{run}" errors "${errors}")
string(REPLACE "${build_directory}" "{build}" errors "${errors}")
file(WRITE "${WORK_DIR}/errors.txt" "${errors}")
if(with_picture)
  file(REMOVE "${WORK_DIR}/tangl102.pic")
endif()

file(GLOB_RECURSE outputs LIST_DIRECTORIES false RELATIVE "${WORK_DIR}" "${WORK_DIR}/*")
list(SORT outputs)
set(actual "")
foreach(output IN LISTS outputs)
  file(SHA256 "${WORK_DIR}/${output}" hash)
  list(APPEND actual "${hash}  ${script_name}/${output}")
endforeach()

if(DEFINED RECORD)
  list(JOIN actual "\n" lines)
  file(APPEND "${RECORD}" "${lines}\n")
  return()
endif()

file(STRINGS "${HASHES}" expected REGEX "^[0-9a-f]+  ${script_name}/")
if(NOT expected)
  message(FATAL_ERROR "${HASHES} records nothing for ${script_name}.script")
endif()
set(problems "")
foreach(line IN LISTS expected)
  string(REGEX REPLACE "^[0-9a-f]+  ${script_name}/" "" output "${line}")
  list(FIND actual "${line}" at)
  if(at EQUAL -1)
    if(EXISTS "${WORK_DIR}/${output}")
      list(APPEND problems "${output} differs")
    else()
      list(APPEND problems "${output} was not written")
    endif()
  endif()
endforeach()
set(recorded_outputs "")
foreach(line IN LISTS expected)
  string(REGEX REPLACE "^[0-9a-f]+  ${script_name}/" "" output "${line}")
  list(APPEND recorded_outputs "${output}")
endforeach()
foreach(output IN LISTS outputs)
  list(FIND recorded_outputs "${output}" at)
  if(at EQUAL -1)
    list(APPEND problems "${output} is new: the recorded run did not write it")
  endif()
endforeach()
if(problems)
  list(JOIN problems "\n  " listed)
  message(FATAL_ERROR "${script_name}.script (outputs kept in ${WORK_DIR}):\n  ${listed}")
endif()
list(LENGTH actual count)
message(STATUS "${script_name}.script: ${count} outputs as recorded")
