#!/bin/sh
# png_to_ico.sh OUTPUT.ico PICTURE.png...
#
# An icon file (.ico) whose images are the PNG files as they are, in the
# order given, as Windows Vista and later read icons: a directory (reserved,
# type 1, the number of images) of an entry for each (width and height, 0
# for 256; colours, reserved; planes; bits per pixel; the image's size and
# offset) followed by the PNG files. The build gives it the pictures that
# the program's own icon resource holds (vcl/win32/resources/
# icon_images.cmake), for the installer and the uninstaller.
set -eu
[ $# -ge 2 ] || { echo "usage: png_to_ico.sh OUTPUT.ico PICTURE.png..." >&2; exit 2; }
ico=$1
shift

byte() { printf "\\$(printf %03o $(($1 & 255)))"; }
le16() { byte "$1"; byte $(($1 >> 8)); }
le32() { le16 $(($1 & 65535)); le16 $(($1 >> 16)); }
be32_at() { # file offset
  od -An -tu1 -j"$2" -N4 "$1" | awk '{ print $1 * 16777216 + $2 * 65536 + $3 * 256 + $4 }'
}
byte_at() { # file offset
  od -An -tu1 -j"$2" -N1 "$1" | tr -d ' '
}

# Each picture checked before anything is written.
seen=" "
for png in "$@"; do
  [ "$(od -An -tx1 -N16 "$png" | tr -d ' \n')" = 89504e470d0a1a0a0000000d49484452 ] ||
    { echo "$png: not a PNG file" >&2; exit 1; }
  # What Windows reads of a PNG in an icon is 8 bits a channel with alpha.
  if [ "$(byte_at "$png" 24)" != 8 ] || [ "$(byte_at "$png" 25)" != 6 ]; then
    echo "$png: an icon's PNG must be 8-bit RGBA (bit depth 8, colour type 6)" >&2
    exit 1
  fi
  width=$(be32_at "$png" 16) height=$(be32_at "$png" 20)
  if [ "$width" -ne "$height" ] || [ "$width" -gt 256 ] || [ "$width" -lt 1 ]; then
    echo "$png: an icon's image is square and at most 256 x 256 pixels, this one is $width x $height" >&2
    exit 1
  fi
  case $seen in *" $width "*)
    echo "$png: a second image of $width x $height pixels in the icon" >&2
    exit 1
  esac
  seen="$seen$width "
done

{
  le16 0; le16 1; le16 $#
  offset=$((6 + 16 * $#))
  for png in "$@"; do
    width=$(be32_at "$png" 16) size=$(wc -c <"$png")
    byte "$width"; byte "$width"; byte 0; byte 0
    le16 1; le16 32
    le32 "$size"; le32 "$offset"
    offset=$((offset + size))
  done
  cat "$@"
} >"$ico.tmp"
mv "$ico.tmp" "$ico"
