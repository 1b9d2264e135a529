# Builds the Debian package and its debug symbol package, checks what they
# install and lets lintian judge both: any error or warning fails, and so does
# a missing hardening flag, which lintian reports only as information.
# Needs: BINARY_DIR (the build), CHANGELOG (the source changelog).
file(REMOVE_RECURSE ${BINARY_DIR}/packages)
execute_process(COMMAND cpack -G DEB --config ${BINARY_DIR}/CPackConfig.cmake
                WORKING_DIRECTORY ${BINARY_DIR}
                RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "cpack failed (${rc}):\n${out}\n${err}")
endif()
file(GLOB debs ${BINARY_DIR}/packages/*.deb)
list(LENGTH debs count)
if(NOT count EQUAL 1)
  message(FATAL_ERROR "expected one .deb in ${BINARY_DIR}/packages, found: ${debs}")
endif()

execute_process(COMMAND dpkg-deb --contents ${debs} OUTPUT_VARIABLE listing)
foreach(path ./usr/bin/min_max ./usr/share/applications/min_max.desktop
             ./usr/share/icons/hicolor/256x256/apps/min_max.png
             ./usr/share/icons/hicolor/scalable/apps/min_max.svg
             ./usr/share/man/man1/min_max.1.gz
             ./usr/share/doc/min-max/copyright
             ./usr/share/doc/min-max/changelog.gz)
  string(FIND "${listing}" "${path}" at)
  if(at EQUAL -1)
    message(FATAL_ERROR "the package lacks ${path}:\n${listing}")
  endif()
endforeach()

execute_process(COMMAND dpkg-deb --field ${debs} Depends Version OUTPUT_VARIABLE fields)
if(NOT fields MATCHES "libqt6widgets6")
  message(FATAL_ERROR "the package does not depend on Qt's widgets library: ${fields}")
endif()
# A new version needs its changelog entry.
string(REGEX MATCH "Version: ([^\n]*)" _ "${fields}")
set(version ${CMAKE_MATCH_1})
file(STRINGS ${CHANGELOG} first_line LIMIT_COUNT 1)
if(NOT first_line MATCHES "^min-max \\(${version}\\) ")
  message(FATAL_ERROR "the package has version ${version}, the changelog's latest entry is: ${first_line}")
endif()

# The debug symbols that the stripped program lacks.
file(GLOB ddebs ${BINARY_DIR}/packages/*.ddeb)
if(NOT ddebs)
  message(FATAL_ERROR "no debug symbol package (.ddeb) next to ${debs}")
endif()
execute_process(COMMAND dpkg-deb --contents ${ddebs} OUTPUT_VARIABLE debug_listing)
if(NOT debug_listing MATCHES "/usr/lib/debug/\\.build-id/[0-9a-f][0-9a-f]/[0-9a-f]+\\.debug")
  message(FATAL_ERROR "the debug symbol package holds no symbols by build ID:\n${debug_listing}")
endif()

find_program(LINTIAN lintian)
if(NOT LINTIAN)
  message(FATAL_ERROR "lintian is not installed (Debian package lintian)")
endif()
execute_process(COMMAND ${LINTIAN} --info --display-info ${debs} ${ddebs}
                RESULT_VARIABLE rc OUTPUT_VARIABLE report ERROR_VARIABLE lintian_err)
# Lintian fails when it finds an error, and also when it cannot run at all.
if(NOT rc EQUAL 0 AND NOT report MATCHES "(^|\n)E: ")
  message(FATAL_ERROR "lintian could not check ${debs} ${ddebs} (${rc}):\n${lintian_err}")
endif()
string(REGEX MATCHALL "(^|\n)(E: |W: |I: [^ \n]+ (hardening|desktop-entry)-)[^\n]*" findings "${report}")
if(findings)
  message(FATAL_ERROR "lintian objects to the packages:\n${report}")
endif()
message(STATUS "package ok: ${debs}")
