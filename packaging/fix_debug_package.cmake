# Run by CPack once the packages are made: puts right what CPack 3.25 gets
# wrong in the debug symbol package (.ddeb) of a single-package project. Its
# md5sums name the files by their staging path, so dpkg --verify and lintian
# find none of them; the symbol files are marked executable and the folders
# follow the build's umask; and it lacks the documentation folder that
# Debian's own symbol packages link to the one of the package they belong to.
find_program(DPKG_DEB dpkg-deb REQUIRED)
foreach(package IN LISTS CPACK_PACKAGE_FILES)
  if(NOT package MATCHES "\\.ddeb$")
    continue()
  endif()
  set(tree ${package}.tree)
  file(REMOVE_RECURSE ${tree})
  execute_process(COMMAND ${DPKG_DEB} --raw-extract ${package} ${tree} COMMAND_ERROR_IS_FATAL ANY)

  file(GLOB_RECURSE symbol_files ${tree}/usr/lib/debug/*.debug)
  if(symbol_files)
    file(CHMOD ${symbol_files} PERMISSIONS OWNER_READ OWNER_WRITE GROUP_READ WORLD_READ)
  endif()

  file(READ ${tree}/DEBIAN/control control)
  string(REGEX MATCH "\nPackage: ([^ \n]+)" _ "\n${control}")
  set(name ${CMAKE_MATCH_1})
  string(REGEX MATCH "\nDepends: ([^ \n]+)" _ "${control}")
  set(owner ${CMAKE_MATCH_1})
  file(MAKE_DIRECTORY ${tree}/usr/share/doc)
  file(CREATE_LINK ${owner} ${tree}/usr/share/doc/${name} SYMBOLIC)

  # CPack made the folders under the umask of the build.
  file(GLOB_RECURSE entries LIST_DIRECTORIES true ${tree}/usr/*)
  foreach(entry IN LISTS entries ITEMS ${tree} ${tree}/usr)
    if(IS_DIRECTORY ${entry} AND NOT IS_SYMLINK ${entry})
      file(CHMOD ${entry} PERMISSIONS OWNER_READ OWNER_WRITE OWNER_EXECUTE
                                     GROUP_READ GROUP_EXECUTE WORLD_READ WORLD_EXECUTE)
    endif()
  endforeach()

  file(GLOB_RECURSE files LIST_DIRECTORIES false RELATIVE ${tree} ${tree}/usr/*)
  list(SORT files)
  set(md5sums "")
  foreach(file IN LISTS files)
    if(NOT IS_SYMLINK ${tree}/${file})
      file(MD5 ${tree}/${file} sum)
      string(APPEND md5sums "${sum}  ${file}\n")
    endif()
  endforeach()
  file(WRITE ${tree}/DEBIAN/md5sums "${md5sums}")

  execute_process(COMMAND ${DPKG_DEB} --root-owner-group --build ${tree} ${package}
                  OUTPUT_QUIET COMMAND_ERROR_IS_FATAL ANY)
  file(REMOVE_RECURSE ${tree})
endforeach()
