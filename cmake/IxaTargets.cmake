# Shared helpers of the build: one static library per source folder, the
# version facts compiled into every binary, the string table of an edition.

# ixa_folder_library(<target> LINKS <libs...>)
# Every .cpp of the calling folder becomes one static library; headers are
# included as "<folder>/<Name>.h" from the source root.
function(ixa_folder_library target)
  cmake_parse_arguments(ARG "" "" "LINKS" ${ARGN})
  file(GLOB sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp)
  file(GLOB headers CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.h)
  add_library(${target} STATIC ${sources} ${headers})
  target_include_directories(${target} PUBLIC ${PROJECT_SOURCE_DIR})
  target_link_libraries(${target} PUBLIC ${ARG_LINKS})
endfunction()

# ixa_version_info(<target> FILE_TYPE <1 application | 2 library> DESCRIPTION <text>
#                  [EDITION <ITA|ENG|ESP|DEU|FRA>])
# Compiles the version block that CVersion reads back from the binary file.
# An edition carries its language number as the revision of its versions; the
# printing control's language and the plant file's header read it there.
function(ixa_version_info target)
  cmake_parse_arguments(ARG "" "FILE_TYPE;DESCRIPTION;EDITION" "" ${ARGN})
  set(IXA_VI_REVISION 0)
  if(ARG_EDITION)
    set(languages ITA ENG ESP DEU FRA)
    list(FIND languages ${ARG_EDITION} IXA_VI_REVISION)
    if(IXA_VI_REVISION LESS 0)
      message(FATAL_ERROR "ixa_version_info: no edition ${ARG_EDITION}")
    endif()
  endif()
  set(IXA_VI_FILE_TYPE ${ARG_FILE_TYPE})
  set(IXA_VI_DESCRIPTION "${ARG_DESCRIPTION}")
  set(IXA_VI_ORIGINAL_FILENAME "$<TARGET_FILE_NAME:${target}>")
  set(IXA_VI_INTERNAL_NAME "${target}")
  if(CMAKE_BUILD_TYPE STREQUAL "Debug")
    set(IXA_VI_FILE_FLAGS 1)
  else()
    set(IXA_VI_FILE_FLAGS 0)
  endif()
  set(generated ${CMAKE_CURRENT_BINARY_DIR}/${target}_VersionInfo.cpp)
  configure_file(${PROJECT_SOURCE_DIR}/cmake/VersionInfo.cpp.in ${generated}.in @ONLY)
  file(GENERATE OUTPUT ${generated} INPUT ${generated}.in)
  target_sources(${target} PRIVATE ${generated})
endfunction()

# ixa_string_table(<target> <ENG|DEU|ITA|ESP|FRA>)
# Compiles resources/strings/<LANG>.txt into the target as ":/strings/table.txt".
function(ixa_string_table target lang)
  set(src ${PROJECT_SOURCE_DIR}/resources/strings/${lang}.txt)
  # One copy per target, so each target can give its table the common alias.
  set(copy ${CMAKE_CURRENT_BINARY_DIR}/${target}_strings/table.txt)
  add_custom_command(OUTPUT ${copy}
    COMMAND ${CMAKE_COMMAND} -E copy_if_different ${src} ${copy}
    DEPENDS ${src} VERBATIM)
  qt_add_resources(${target} "${target}_strings"
    PREFIX "/strings"
    BASE ${CMAKE_CURRENT_BINARY_DIR}/${target}_strings
    FILES ${copy})
endfunction()

# ixa_edition_text(<target> <id> <symbol>)
# Compiles text <id> of every edition's string table into the target as the
# array `const char* const <symbol>[]`, UTF-8, English first, ended by a null:
# for a text that the settings store, shared by the editions, may hold in the
# words of any of them.
function(ixa_edition_text target id symbol)
  set(IXA_ET_SYMBOL ${symbol})
  set(IXA_ET_ID ${id})
  set(IXA_ET_TEXTS "")
  foreach(lang ENG DEU ITA ESP FRA)
    set(table ${PROJECT_SOURCE_DIR}/resources/strings/${lang}.txt)
    set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${table})
    file(STRINGS ${table} line REGEX "^${id}\t" ENCODING UTF-8)
    if(line STREQUAL "")
      message(FATAL_ERROR "ixa_edition_text: ${lang} has no text ${id}")
    endif()
    # The tables' escapes are C's; only quotes need one.
    string(REGEX REPLACE "^${id}\t" "" text "${line}")
    string(REPLACE "\"" "\\\"" text "${text}")
    string(APPEND IXA_ET_TEXTS "    \"${text}\", // ${lang}\n")
  endforeach()
  set(generated ${CMAKE_CURRENT_BINARY_DIR}/${target}_${symbol}.cpp)
  configure_file(${PROJECT_SOURCE_DIR}/cmake/EditionText.cpp.in ${generated} @ONLY)
  target_sources(${target} PRIVATE ${generated})
endfunction()

# ixa_add_test(<target> SOURCES <files...> LINKS <libs...>)
# One GoogleTest executable, run on the Qt offscreen platform with the English
# string table compiled in; every test gets its own program and config folder.
# The offscreen screen is 800 px wide; a suite whose name begins with
# "WideScreen" runs on one 1280 px wide, as users have (tests/support/WideScreen.json),
# where Qt sizes some windows differently.
function(ixa_add_test target)
  cmake_parse_arguments(ARG "" "" "SOURCES;LINKS" ${ARGN})
  add_executable(${target} ${ARG_SOURCES})
  set_target_properties(${target} PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${PROJECT_BINARY_DIR}/tests)
  target_link_libraries(${target} PRIVATE ixa_testsupport ${ARG_LINKS})
  ixa_string_table(${target} ENG)
  ixa_version_info(${target} FILE_TYPE 1 DESCRIPTION "Ixa-LumenDesk tests")
  gtest_discover_tests(${target}
    DISCOVERY_MODE PRE_TEST
    TEST_FILTER "-WideScreen*"
    PROPERTIES ENVIRONMENT "QT_QPA_PLATFORM=offscreen" TIMEOUT 300)
  gtest_discover_tests(${target}
    DISCOVERY_MODE PRE_TEST
    TEST_FILTER "WideScreen*"
    PROPERTIES ENVIRONMENT
      "QT_QPA_PLATFORM=offscreen:configfile=${PROJECT_SOURCE_DIR}/tests/support/WideScreen.json" TIMEOUT 300)
endfunction()
