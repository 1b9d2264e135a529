#!/usr/bin/env bash
# Takes a picture of min_max as it opens, under a private Xvfb and openbox,
# for a person to check the look: the whole 1024x768 screen, and the window
# with its frame cut out of it.
# Usage: screenshot.sh <min_max> <out.png>   (also writes <out>-window.png)
set -euo pipefail
[ $# -eq 2 ] || { echo "usage: $0 <min_max> <out.png>" >&2; exit 2; }
program=$(realpath "$1")
out=$(realpath -m "$2")
here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
source "$here/lib/session.sh"
session_start
mkdir -p "$(dirname "$out")"
E2E_PROGRAM=$program E2E_ARTIFACTS=$(session_dir)/artifacts E2E_NAME=screenshot
source "$here/lib/x11_person.sh"

app_start
# Let the first paint settle; nothing is measured here.
sleep 1
import -window root "$out"
read -r left top width height <<<"$(frame_geometry "$APP_WID")"
import -window root -crop "${width}x${height}+${left}+${top}" +repage "${out%.png}-window.png"
app_kill
echo "$out"
echo "${out%.png}-window.png"
