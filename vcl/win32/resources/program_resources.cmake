# Writes a program's resource script: the icon NAME from the PNG PICTURE
# and the pictures drawn for the smaller sizes beside it (icon_images.cmake
# says which), the version information and the manifest.
#
# An icon resource is a directory (RT_GROUP_ICON) that points at its
# images (RT_ICON); since Windows Vista an image may be a PNG file as it
# is. So the pictures the program has on every platform go in unchanged,
# and only the directory is written here, an entry for each picture from
# the size that its PNG header gives.
#
#   cmake -DPICTURE=icon.png -DNAME=MAINICON -DOUTPUT=x.rc -DMANIFEST=m.manifest
#         -DPRODUCT=min_max -DVERSION=1.0.0 -DFILE_NAME=min_max.exe
#         "-DCOMPANY=min_max developers" "-DCOPYRIGHT=Copyright (C) ..." -P program_resources.cmake
foreach(variable PICTURE NAME OUTPUT MANIFEST PRODUCT VERSION FILE_NAME COMPANY COPYRIGHT)
  if(NOT DEFINED ${variable} OR "${${variable}}" STREQUAL "")
    message(FATAL_ERROR "program_resources.cmake: ${variable} is not set")
  endif()
endforeach()
# A resource script's string is in double quotes, where "" stands for one.
foreach(variable PRODUCT COMPANY COPYRIGHT)
  string(REPLACE "\"" "\"\"" ${variable} "${${variable}}")
endforeach()

include(${CMAKE_CURRENT_LIST_DIR}/icon_images.cmake)
vcl_win32_icon_images("${PICTURE}" images)

# The icon's images (RT_ICON, 3), numbered from 1, and the entries of their
# directory: width and height (256 as 0, in one byte each), colours and
# reserved, planes, bits per pixel, the image's size, its resource number.
set(icon_images "")
set(icon_entries "")
set(sizes_seen "")
set(number 0)
foreach(image IN LISTS images)
  file(READ ${image} header LIMIT 26 HEX)
  if(NOT header MATCHES "^89504e470d0a1a0a0000000d49484452")
    message(FATAL_ERROR "${image}: not a PNG file")
  endif()
  # What Windows reads of a PNG in an icon is 8 bits a channel with alpha
  # (colour type 6); it shows no icon at all for other kinds.
  string(SUBSTRING ${header} 48 4 depth_and_type)
  if(NOT depth_and_type STREQUAL "0806")
    message(FATAL_ERROR "${image}: an icon's PNG must be 8-bit RGBA (bit depth 8, colour type 6); "
                        "convert it, e.g. with: convert in.png -depth 8 PNG32:out.png")
  endif()
  string(SUBSTRING ${header} 32 8 width_hex)
  string(SUBSTRING ${header} 40 8 height_hex)
  math(EXPR width "0x${width_hex}")
  math(EXPR height "0x${height_hex}")
  if(width GREATER 256 OR width LESS 1 OR NOT width EQUAL height)
    message(FATAL_ERROR "${image}: an icon's image is square and at most 256 x 256 pixels, "
                        "this one is ${width} x ${height}")
  endif()
  list(FIND sizes_seen ${width} seen)
  if(NOT seen EQUAL -1)
    message(FATAL_ERROR "${image}: a second image of ${width} x ${height} pixels in the icon")
  endif()
  list(APPEND sizes_seen ${width})
  file(SIZE ${image} bytes)
  math(EXPR number "${number} + 1")
  math(EXPR size_byte "${width} % 256")
  math(EXPR size_word "${size_byte} + ${size_byte} * 256" OUTPUT_FORMAT HEXADECIMAL)
  file(TO_CMAKE_PATH "${image}" image_path)
  string(APPEND icon_images "${number} 3 \"${image_path}\"\n")
  string(APPEND icon_entries "  ${size_word}, 0x0000, 1, 32, ${bytes}L, ${number},  // ${width} x ${height}\n")
endforeach()
list(LENGTH images count)

string(REPLACE "." ";" parts "${VERSION}")
list(APPEND parts 0 0 0 0)
list(GET parts 0 v0)
list(GET parts 1 v1)
list(GET parts 2 v2)
list(GET parts 3 v3)

file(TO_CMAKE_PATH "${PICTURE}" picture)
file(TO_CMAKE_PATH "${MANIFEST}" manifest)

file(WRITE ${OUTPUT} "// Made by program_resources.cmake from ${picture} and its smaller sizes.
#include <winresrc.h>

// The pictures as the icon's images (RT_ICON, 3) ...
${icon_images}
// ... and their directory (RT_GROUP_ICON, 14): reserved, type 1 (icon),
// the number of entries, then the entries.
${NAME} 14
BEGIN
  0, 1, ${count},
${icon_entries}END

// In Polish (0x0415), the program's language, in UTF-16 (1200).
VS_VERSION_INFO VERSIONINFO
 FILEVERSION ${v0},${v1},${v2},${v3}
 PRODUCTVERSION ${v0},${v1},${v2},${v3}
 FILEFLAGSMASK VS_FFI_FILEFLAGSMASK
 FILEFLAGS 0
 FILEOS VOS_NT_WINDOWS32
 FILETYPE VFT_APP
 FILESUBTYPE VFT2_UNKNOWN
BEGIN
  BLOCK \"StringFileInfo\"
  BEGIN
    BLOCK \"041504B0\"
    BEGIN
      VALUE \"CompanyName\", \"${COMPANY}\"
      VALUE \"FileDescription\", \"${PRODUCT}\"
      VALUE \"FileVersion\", \"${VERSION}\"
      VALUE \"InternalName\", \"${PRODUCT}\"
      VALUE \"LegalCopyright\", \"${COPYRIGHT}\"
      VALUE \"OriginalFilename\", \"${FILE_NAME}\"
      VALUE \"ProductName\", \"${PRODUCT}\"
      VALUE \"ProductVersion\", \"${VERSION}\"
    END
  END
  BLOCK \"VarFileInfo\"
  BEGIN
    VALUE \"Translation\", 0x0415, 1200
  END
END

// Common controls 6, per-monitor dpi awareness, the supported systems.
CREATEPROCESS_MANIFEST_RESOURCE_ID RT_MANIFEST \"${manifest}\"
")
