# Writes the BuildInfo JSON from the project version and the git state: cmake -DSOURCE_DIR= -DOUTPUT= -DVERSION= -P BuildInfo.cmake
string(REGEX MATCH "^([0-9]+)\\.([0-9]+)\\.([0-9]+)" _ "${VERSION}")
set(major ${CMAKE_MATCH_1})
set(minor ${CMAKE_MATCH_2})
set(patch ${CMAKE_MATCH_3})
set(commit "")
set(count "0")
set(dirty "")
find_package(Git QUIET)
if(GIT_FOUND)
  execute_process(COMMAND ${GIT_EXECUTABLE} rev-parse --short=10 HEAD WORKING_DIRECTORY ${SOURCE_DIR}
    OUTPUT_VARIABLE commit OUTPUT_STRIP_TRAILING_WHITESPACE ERROR_QUIET RESULT_VARIABLE r1)
  execute_process(COMMAND ${GIT_EXECUTABLE} rev-list --count HEAD WORKING_DIRECTORY ${SOURCE_DIR}
    OUTPUT_VARIABLE count OUTPUT_STRIP_TRAILING_WHITESPACE ERROR_QUIET)
  execute_process(COMMAND ${GIT_EXECUTABLE} status --porcelain --untracked-files=no WORKING_DIRECTORY ${SOURCE_DIR}
    OUTPUT_VARIABLE status OUTPUT_STRIP_TRAILING_WHITESPACE ERROR_QUIET)
  if(NOT r1 EQUAL 0)
    set(commit "")
  endif()
  if(NOT status STREQUAL "")
    set(dirty ".dirty")
  endif()
endif()
if(count STREQUAL "")
  set(count "0")
endif()
# Build metadata: the commit (hexadecimal, so it never spells a feature word) and whether the tree
# had local changes.
if(commit STREQUAL "")
  set(metadata "nogit")
else()
  set(metadata "g${commit}${dirty}")
endif()
set(short "${major}.${minor}.${patch}")
math(EXPR code "${major} * 10000 + ${minor} * 100 + ${patch}")
set(json "{
  \"full_tag\": \"${short}+${metadata}\",
  \"short_tag\": \"${short}\",
  \"version\": \"${short}\",
  \"structured_version\": {\"major\": ${major}, \"minor\": ${minor}, \"patch\": ${patch}, \"prerelease\": \"\", \"metadata\": \"${metadata}\"},
  \"bundle_version\": \"${short}\",
  \"android_bundle_version_code\": \"${code}\",
  \"apple_build_number\": \"${count}\",
  \"build_symbols\": [\"ORVANE_DESKTOP\", \"ORVANE_LINUX\"]
}
")
if(EXISTS ${OUTPUT})
  file(READ ${OUTPUT} old)
endif()
if(NOT old STREQUAL json)
  file(WRITE ${OUTPUT} "${json}")
endif()
