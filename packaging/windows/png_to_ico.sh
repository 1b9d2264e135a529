#!/bin/sh
# png_to_ico.sh PICTURE.png OUTPUT.ico
#
# An icon file (.ico) whose one image is the PNG as it is, as Windows Vista
# and later read icons: a directory of one entry (width and height, 0 for
# 256; colours, reserved; planes; bits per pixel; the image's size and
# offset) followed by the PNG file. The same picture the program's own
# icon resource holds, for the installer and the uninstaller.
set -eu
[ $# -eq 2 ] || { echo "usage: png_to_ico.sh PICTURE.png OUTPUT.ico" >&2; exit 2; }
png=$1 ico=$2

byte() { printf "\\$(printf %03o $(($1 & 255)))"; }
le16() { byte "$1"; byte $(($1 >> 8)); }
le32() { le16 $(($1 & 65535)); le16 $(($1 >> 16)); }
be32_at() { # file offset
  od -An -tu1 -j"$2" -N4 "$1" | awk '{ print $1 * 16777216 + $2 * 65536 + $3 * 256 + $4 }'
}

[ "$(od -An -tx1 -N8 "$png" | tr -d ' \n')" = 89504e470d0a1a0a ] || { echo "$png: not a PNG file" >&2; exit 1; }
width=$(be32_at "$png" 16) height=$(be32_at "$png" 20) size=$(wc -c <"$png")
if [ "$width" -gt 256 ] || [ "$height" -gt 256 ]; then
  echo "$png: an icon is at most 256 x 256 pixels, this one is $width x $height" >&2
  exit 1
fi
{
  le16 0; le16 1; le16 1
  byte "$width"; byte "$height"; byte 0; byte 0
  le16 1; le16 32
  le32 "$size"; le32 22
  cat "$png"
} >"$ico.tmp"
mv "$ico.tmp" "$ico"
