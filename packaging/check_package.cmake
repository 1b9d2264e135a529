# Builds the Debian package and its debug symbol package, checks what they
# install and lets lintian judge both: any error or warning fails, and so does
# a missing hardening flag, which lintian reports only as information. The
# software-centre entry must pass AppStream's validator with not even a
# pedantic hint, agree with the desktop entry and the changelog, and give a
# catalog entry with the icon, as a distribution's catalog builder makes it.
# Needs: BINARY_DIR (the build), CHANGELOG (the source changelog), METAINFO
# (the metainfo file's name), ICON_SIZES (the icon sizes in pixels, commas
# between them).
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

string(REPLACE "," ";" icon_sizes "${ICON_SIZES}")
set(icon_paths)
foreach(size IN LISTS icon_sizes)
  list(APPEND icon_paths ./usr/share/icons/hicolor/${size}x${size}/apps/min_max.png)
endforeach()
execute_process(COMMAND dpkg-deb --contents ${debs} OUTPUT_VARIABLE listing)
foreach(path ./usr/bin/min_max ./usr/share/applications/min_max.desktop
             ./usr/share/metainfo/${METAINFO}
             ${icon_paths}
             ./usr/share/icons/hicolor/scalable/apps/min_max.svg
             ./usr/share/man/man1/min_max.1.gz
             ./usr/share/doc/min-max/copyright
             ./usr/share/doc/min-max/changelog.gz)
  string(FIND "${listing}" "${path}" at)
  if(at EQUAL -1)
    message(FATAL_ERROR "the package lacks ${path}:\n${listing}")
  endif()
endforeach()

execute_process(COMMAND dpkg-deb --field ${debs} Depends Recommends Version OUTPUT_VARIABLE fields)
if(NOT fields MATCHES "Depends: [^\n]*libqt6widgets6")
  message(FATAL_ERROR "the package does not depend on Qt's widgets library: ${fields}")
endif()
# Qt's Wayland plugin, for a native window on a Wayland desktop, and Qt's
# translations, for its edit boxes' menu in the desktop's language.
foreach(recommended qt6-wayland qt6-translations-l10n)
  if(NOT fields MATCHES "Recommends: [^\n]*${recommended}")
    message(FATAL_ERROR "the package does not recommend ${recommended}: ${fields}")
  endif()
endforeach()
# A new version needs its changelog entry.
string(REGEX MATCH "Version: ([^\n]*)" _ "${fields}")
set(version ${CMAKE_MATCH_1})
file(STRINGS ${CHANGELOG} first_line LIMIT_COUNT 1)
if(NOT first_line MATCHES "^min-max \\(${version}\\) ")
  message(FATAL_ERROR "the package has version ${version}, the changelog's latest entry is: ${first_line}")
endif()

# What the package installs, as it lands on a system.
set(tree ${BINARY_DIR}/package_check/root)
file(REMOVE_RECURSE ${BINARY_DIR}/package_check)
file(MAKE_DIRECTORY ${tree})
execute_process(COMMAND dpkg-deb --extract ${debs} ${tree} COMMAND_ERROR_IS_FATAL ANY)

# Each icon is a PNG of its size, as the folder it is in says.
foreach(path IN LISTS icon_paths)
  file(READ ${tree}/${path} header LIMIT 24 HEX)
  string(REGEX MATCH "^89504e470d0a1a0a0000000d49484452(........)(........)$" _ "${header}")
  if(NOT CMAKE_MATCH_0)
    message(FATAL_ERROR "${path} is not a PNG picture (it begins ${header})")
  endif()
  math(EXPR width "0x${CMAKE_MATCH_1}")
  math(EXPR height "0x${CMAKE_MATCH_2}")
  string(REGEX MATCH "/([0-9]+)x[0-9]+/" _ "${path}")
  if(NOT width EQUAL CMAKE_MATCH_1 OR NOT height EQUAL CMAKE_MATCH_1)
    message(FATAL_ERROR "${path} is ${width} x ${height} pixels")
  endif()
endforeach()

# The software-centre entry. The validator fails on errors and warnings, and
# with --strict on information too; a pedantic hint fails here as well, but
# for what the installed AppStream's version finds in what the entry cannot
# have otherwise:
# - AppStream 1.0 wants a homepage for every application. The program has no
#   public home yet, and an address that is not its own would send people
#   elsewhere; AppStream lets a component without one say so to its
#   validator (url-homepage-missing, a pedantic hint then), and its catalog
#   builder warns (asv-url-homepage-missing).
# - Before 1.0 (Debian 12: 0.16) AppStream does not know the <developer>
#   element that 1.0 wants instead of <developer_name>: an unknown tag to the
#   validator and to the catalog builder, and left out by the software
#   centres of its time.
find_program(APPSTREAMCLI appstreamcli)
if(NOT APPSTREAMCLI)
  message(FATAL_ERROR "appstreamcli is not installed (Debian package appstream)")
endif()
execute_process(COMMAND ${APPSTREAMCLI} --version OUTPUT_VARIABLE appstream_version_text)
string(REGEX MATCH "[0-9]+(\\.[0-9]+)+" appstream_version "${appstream_version_text}")
if(appstream_version VERSION_GREATER_EQUAL 1.0)
  set(validate_options --override=url-homepage-missing=pedantic)
  set(expected_findings "\n *P: org\\.min_max\\.min_max:~: url-homepage-missing\n"
                        "\n *W: asv-url-homepage-missing\n[^\n]*\n")
else()
  set(validate_options)
  set(expected_findings "\n *I: org\\.min_max\\.min_max:[0-9]+: unknown-tag developer\n"
                        "\n *I: asv-unknown-tag\n *`:[0-9]+` - developer\n")
endif()
string(ASCII 27 escape)
# Sets `out_var` to the findings in an appstreamcli report but the expected
# ones, and `expected_var` to whether it had one of those.
function(unexpected_findings report out_var expected_var)
  # Colours come whatever --no-color says.
  string(REGEX REPLACE "${escape}\\[[0-9;]*m" "" report "\n${report}\n")
  set(expected FALSE)
  foreach(finding IN LISTS expected_findings)
    if(report MATCHES "${finding}")
      set(expected TRUE)
      string(REGEX REPLACE "${finding}" "\n" report "${report}")
    endif()
  endforeach()
  string(REGEX MATCHALL "\n *[EWIP]: [^\n]*" findings "${report}")
  set(${out_var} "${findings}" PARENT_SCOPE)
  set(${expected_var} ${expected} PARENT_SCOPE)
endfunction()

set(metainfo ${tree}/usr/share/metainfo/${METAINFO})
foreach(check IN ITEMS validate validate-tree)
  if(check STREQUAL validate)
    set(subject ${metainfo})
  else()
    set(subject ${tree})   # the metainfo together with the desktop entry it names
  endif()
  execute_process(COMMAND ${APPSTREAMCLI} ${check} --pedantic --strict --no-net --explain ${validate_options}
                          ${subject}
                  RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err)
  unexpected_findings("${out}${err}" findings expected)
  # An expected finding of information fails --strict.
  if((NOT rc EQUAL 0 AND NOT expected) OR findings)
    message(FATAL_ERROR "appstreamcli ${check} objects to ${subject} (${rc}):\n${out}${err}")
  endif()
endforeach()

# The release it names is this version, of the day of its changelog entry.
file(READ ${metainfo} metainfo_text)
string(REGEX MATCH "<release version=\"([^\"]*)\" date=\"([^\"]*)\"" _ "${metainfo_text}")
set(release_version "${CMAKE_MATCH_1}")
set(release_date "${CMAKE_MATCH_2}")
file(STRINGS ${CHANGELOG} signature REGEX "^ -- " LIMIT_COUNT 1)
set(months Jan Feb Mar Apr May Jun Jul Aug Sep Oct Nov Dec)
string(REGEX MATCH "  [A-Z][a-z][a-z], ([0-9][0-9]?) ([A-Z][a-z][a-z]) ([0-9][0-9][0-9][0-9]) " _ "${signature}")
list(FIND months "${CMAKE_MATCH_2}" month)
math(EXPR month "${month} + 1" OUTPUT_FORMAT DECIMAL)
string(LENGTH "${CMAKE_MATCH_1}" day_digits)
set(day "${CMAKE_MATCH_1}")
if(day_digits EQUAL 1)
  set(day "0${day}")
endif()
if(month LESS 10)
  set(month "0${month}")
endif()
set(changelog_date "${CMAKE_MATCH_3}-${month}-${day}")
if(NOT release_version STREQUAL version OR NOT release_date STREQUAL changelog_date)
  message(FATAL_ERROR "the metainfo's latest release is ${release_version} of ${release_date}; "
                      "the package is ${version}, its changelog entry of ${changelog_date} (${signature})")
endif()

# A software centre shows the metainfo's name and summary, a menu the desktop
# entry's: the same words.
file(STRINGS ${tree}/usr/share/applications/min_max.desktop desktop_lines)
foreach(pair IN ITEMS "Name=|<name>" "Comment=|<summary>" "Comment\\[pl\\]=|<summary xml:lang=\"pl\">")
  string(REPLACE "|" ";" pair "${pair}")
  list(GET pair 0 key)
  list(GET pair 1 element)
  set(entry_value "")
  foreach(line IN LISTS desktop_lines)
    if(line MATCHES "^${key}(.*)$")
      set(entry_value "${CMAKE_MATCH_1}")
    endif()
  endforeach()
  string(REGEX MATCH "${element}([^<]*)<" _ "${metainfo_text}")
  if(entry_value STREQUAL "" OR NOT entry_value STREQUAL CMAKE_MATCH_1)
    message(FATAL_ERROR "the desktop entry's ${key}${entry_value} is not the metainfo's ${element}${CMAKE_MATCH_1}")
  endif()
endforeach()

# A distribution's catalog of software, made from the installed files as its
# catalog builder makes it, lists the program with its icon (it needs one of
# at least 64 pixels, found through the desktop entry's Icon=).
set(catalog ${BINARY_DIR}/package_check/catalog)
execute_process(COMMAND ${APPSTREAMCLI} compose --no-net --no-color --print-report=full
                        --origin=min-max --result-root=${catalog} ${tree}
                RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err)
unexpected_findings("${out}${err}" findings expected)
if(NOT rc EQUAL 0 OR findings)
  message(FATAL_ERROR "the catalog could not be made from the package (${rc}; appstreamcli compose "
                      "comes with the Debian package appstream-compose):\n${out}${err}")
endif()
file(GLOB_RECURSE catalog_files ${catalog}/*.xml.gz)
if(NOT catalog_files)
  message(FATAL_ERROR "appstreamcli compose made no catalog in ${catalog}:\n${out}")
endif()
execute_process(COMMAND gzip -dc ${catalog_files} OUTPUT_VARIABLE catalog_text COMMAND_ERROR_IS_FATAL ANY)
string(REGEX MATCH "<id>[^<]*</id>" catalog_id "${catalog_text}")
if(NOT catalog_id STREQUAL "<id>org.min_max.min_max</id>"
   OR NOT catalog_text MATCHES "<icon type=\"cached\" width=\"64\" height=\"64\">")
  message(FATAL_ERROR "the catalog lacks the program or its icon:\n${catalog_text}")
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
# Lintian from Debian 13 on runs AppStream's validator over the package too,
# without the word that the program has no homepage (see above): that one
# finding it would make is the validator's, which passed above.
set(lintian_options)
execute_process(COMMAND lintian-explain-tags appstream-metadata-validation-failed
                RESULT_VARIABLE rc OUTPUT_QUIET ERROR_QUIET)
if(rc EQUAL 0)
  set(lintian_options --suppress-tags appstream-metadata-validation-failed)
endif()
execute_process(COMMAND ${LINTIAN} --info --display-info ${lintian_options} ${debs} ${ddebs}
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
