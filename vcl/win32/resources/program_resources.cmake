# Writes a program's resource script: the icon NAME from the PNG PICTURE,
# the version information and the manifest.
#
# An icon resource is a directory (RT_GROUP_ICON) that points at its
# images (RT_ICON); since Windows Vista an image may be a PNG file as it
# is. So the one picture the program has on every platform goes in
# unchanged, and only its directory entry is written here, from the size
# that the PNG's header gives.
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

file(READ ${PICTURE} header LIMIT 26 HEX)
if(NOT header MATCHES "^89504e470d0a1a0a0000000d49484452")
  message(FATAL_ERROR "${PICTURE}: not a PNG file")
endif()
# What Windows reads of a PNG in an icon is 8 bits a channel with alpha
# (colour type 6); it shows no icon at all for other kinds.
string(SUBSTRING ${header} 48 4 depth_and_type)
if(NOT depth_and_type STREQUAL "0806")
  message(FATAL_ERROR "${PICTURE}: an icon's PNG must be 8-bit RGBA (bit depth 8, colour type 6); "
                      "convert it, e.g. with: convert in.png -depth 8 PNG32:out.png")
endif()
string(SUBSTRING ${header} 32 8 width_hex)
string(SUBSTRING ${header} 40 8 height_hex)
math(EXPR width "0x${width_hex}")
math(EXPR height "0x${height_hex}")
if(width GREATER 256 OR height GREATER 256 OR width LESS 1 OR height LESS 1)
  message(FATAL_ERROR "${PICTURE}: an icon is at most 256 x 256 pixels, this one is ${width} x ${height}")
endif()
file(SIZE ${PICTURE} bytes)
# A directory entry gives 256 as 0, in one byte each.
math(EXPR width_byte "${width} % 256")
math(EXPR height_byte "${height} % 256")
math(EXPR size_word "${width_byte} + ${height_byte} * 256" OUTPUT_FORMAT HEXADECIMAL)

string(REPLACE "." ";" parts "${VERSION}")
list(APPEND parts 0 0 0 0)
list(GET parts 0 v0)
list(GET parts 1 v1)
list(GET parts 2 v2)
list(GET parts 3 v3)

file(TO_CMAKE_PATH "${PICTURE}" picture)
file(TO_CMAKE_PATH "${MANIFEST}" manifest)

file(WRITE ${OUTPUT} "// Made by program_resources.cmake from ${picture}.
#include <winresrc.h>

// The picture as the icon's one image (RT_ICON, 3) ...
1 3 \"${picture}\"

// ... and its directory (RT_GROUP_ICON, 14): reserved, type 1 (icon), one
// entry: width and height, colours and reserved, planes, bits per pixel,
// the image's size, its resource number.
${NAME} 14
BEGIN
  0, 1, 1,
  ${size_word}, 0x0000,
  1, 32,
  ${bytes}L,
  1
END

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
    BLOCK \"040904B0\"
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
    VALUE \"Translation\", 0x0409, 1200
  END
END

// Common controls 6, per-monitor dpi awareness, the supported systems.
CREATEPROCESS_MANIFEST_RESOURCE_ID RT_MANIFEST \"${manifest}\"
")
