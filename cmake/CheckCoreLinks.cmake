# Checks from the build that the core libraries link no Qt Widgets.
#
#   cmake -DBUILD_NINJA=<build>/build.ninja -DLIBRARIES=platform,common,... -P CheckCoreLinks.cmake
#
# For every library ixa_<name> the build holds a probe executable
# ixa_linkprobe_<name> that links only that library. Its link line, as the
# build wrote it, carries everything the library brings along, directly or
# through the libraries it uses; no Widgets library may be among them.

if(NOT EXISTS "${BUILD_NINJA}")
  message(FATAL_ERROR "No build file ${BUILD_NINJA}: the check reads the link lines of a Ninja build.")
endif()
string(REPLACE "," ";" libraries "${LIBRARIES}")
if(NOT libraries)
  message(FATAL_ERROR "No libraries to check.")
endif()

# Each executable's build statement is followed by its LINK_LIBRARIES line.
file(STRINGS "${BUILD_NINJA}" lines REGEX "^build [^:]*: CXX_EXECUTABLE_LINKER__|^  LINK_LIBRARIES = ")

set(failures "")
foreach(library IN LISTS libraries)
  set(probe "ixa_linkprobe_${library}")
  set(link_line "")
  set(found FALSE)
  foreach(line IN LISTS lines)
    if(found)
      if(line MATCHES "^  LINK_LIBRARIES = (.*)$")
        set(link_line "${CMAKE_MATCH_1}")
      endif()
      break()
    endif()
    if(line MATCHES ": CXX_EXECUTABLE_LINKER__${probe}_")
      set(found TRUE)
    endif()
  endforeach()
  if(NOT found)
    list(APPEND failures "${probe}: no such executable in the build")
  elseif(NOT link_line MATCHES "libixa_${library}\\.a")
    # The line read must be the probe's own, or the check proves nothing.
    list(APPEND failures "${probe}: its link line does not hold libixa_${library}.a: '${link_line}'")
  elseif(link_line MATCHES "([^ ]*Widgets[^ ]*)")
    list(APPEND failures "ixa_${library} links Qt Widgets: ${CMAKE_MATCH_1}")
  else()
    message(STATUS "ixa_${library}: ${link_line}")
  endif()
endforeach()

if(failures)
  list(JOIN failures "\n" text)
  message(FATAL_ERROR "${text}")
endif()
message(STATUS "No core library links Qt Widgets.")
