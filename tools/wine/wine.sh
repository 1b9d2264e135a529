# Running the cross-built Windows programs under Debian's 64-bit Wine.
# Sourced, not run (by tools/wine/run-exe and tests/wine/lib/); the caller
# has set -euo pipefail.
#
#   wine_find                      sets WINE64 and WINESERVER (dies if Wine is missing)
#   wine_template_ensure DIR       makes the template prefix DIR once (race-free)
#   wine_prefix_copy TEMPLATE DIR  makes prefix DIR as a copy of TEMPLATE (fast
#                                  where DIR is on TEMPLATE's mount)
#   wine_private_folder TEMPLATE   makes and prints a new empty folder for
#                                  private prefixes, where a copy is fast
#   wine_prefix_ensure TEMPLATE DIR  the same, once, race-free, for a shared prefix
#   wine_server_warm DIR [SECONDS] starts DIR's wineserver to stay up SECONDS
#                                  (default 120) after its last program ends
#   wine_server_stop DIR           ends DIR's wineserver and every program in it
#
# Every function uses WINEPREFIX=DIR for its own commands only; the caller's
# environment keeps whatever WINEPREFIX it had.

_wine_lib_dir=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)

# No debug channels (their output would mix into the tests'), 64-bit only;
# no Mono or Gecko installers while a prefix is made, and no desktop entries
# or file associations written into the host's home for programs run here.
export WINEDEBUG=-all
export WINEARCH=win64
export WINEDLLOVERRIDES="mscoree,mshtml=;winemenubuilder.exe=d"
# Debian 13's Wine 10 (its loader and its server alike) aborts as it starts,
# "free(): invalid pointer", whenever TMPDIR is in its environment, whatever
# the folder. The scripts keep TMPDIR for their own scratch folders, as a
# shell variable; no program they start is given it (Wine makes its
# server's folder in /tmp then; what Windows programs see as their
# temporary folder comes from the prefix, not from TMPDIR).
export -n TMPDIR
# Windows lays text out by the hinted glyph widths that FreeType's version
# 35 TrueType interpreter gives; its newer default makes text wider.
if [[ ${FREETYPE_PROPERTIES:-} != *interpreter-version* ]]; then
  export FREETYPE_PROPERTIES="${FREETYPE_PROPERTIES:+$FREETYPE_PROPERTIES }truetype:interpreter-version=35"
fi

wine_die() {
  echo "wine: $*" >&2
  exit 1
}

# Debian's wine64 package installs the loader as /usr/lib/wine/wine64 and
# puts nothing on PATH unless the "wine" package is there as well.
wine_find() {
  local candidate
  WINE64=""
  for candidate in "${MIN_MAX_WINE64:-}" "$(command -v wine64 || true)" /usr/lib/wine/wine64 \
    /usr/lib64/wine/wine64 /usr/lib/x86_64-linux-gnu/wine/wine64 "$(command -v wine || true)"; do
    if [ -n "$candidate" ] && [ -x "$candidate" ]; then
      WINE64=$candidate
      break
    fi
  done
  [ -n "$WINE64" ] || wine_die "wine64 not found (Debian package: wine64), or set MIN_MAX_WINE64"

  # The server binary itself: Debian's "wineserver" wrapper adds -p0.
  local loader_dir
  loader_dir=$(dirname "$(readlink -f "$WINE64")")
  WINESERVER=""
  for candidate in "${MIN_MAX_WINESERVER:-}" "$loader_dir/wineserver64" "$loader_dir/wineserver" \
    /usr/lib/wine/wineserver64 "$(command -v wineserver || true)"; do
    if [ -n "$candidate" ] && [ -x "$candidate" ]; then
      WINESERVER=$candidate
      break
    fi
  done
  [ -n "$WINESERVER" ] || wine_die "wineserver not found next to $WINE64, or set MIN_MAX_WINESERVER"
  export WINE64 WINESERVER
}

# Runs a command of the prefix's programs with no terminal and no output
# kept unless it fails.
_wine_quiet() { # prefix log command...
  local prefix=$1 log=$2
  shift 2
  if ! WINEPREFIX=$prefix "$@" </dev/null >"$log" 2>&1 9>&-; then
    cat "$log" >&2
    return 1
  fi
}

# What a prefix is made of; a prefix made otherwise (by an older checkout)
# is made again.
_wine_recipe() {
  printf 'min_max prefix 2 %s\n' "$(cksum <"$_wine_lib_dir/stand-in.reg")"
}

_wine_is_current() { # dir
  [ -f "$1/.min_max-ready" ] && [ "$(cat "$1/.min_max-ready")" = "$(_wine_recipe)" ]
}

# The template that every prefix of a build starts from. Made under a lock,
# complete once its stamp exists; a half-made one (an interrupted build) is
# made again.
wine_template_ensure() { # dir
  local dir=$1
  _wine_is_current "$dir" && return 0
  mkdir -p "$(dirname "$dir")"
  (
    flock 9
    _wine_is_current "$dir" && exit 0
    local fonts log=$dir.log link
    fonts=$(_wine_fonts_dir) || exit 1
    echo "wine: making the Wine prefix $dir" >&2
    [ -d "$dir" ] && wine_server_stop "$dir"
    rm -rf "$dir"
    mkdir -p "$dir"
    unset DISPLAY WAYLAND_DISPLAY
    _wine_quiet "$dir" "$log" "$WINE64" wineboot --init
    # Windows has "MS Sans Serif", "Tahoma" and the other system faces in
    # its Fonts folder; Wine's own versions of them come with Wine (Debian:
    # fonts-wine), but a prefix only reads that folder.
    cp "$fonts"/* "$dir/drive_c/windows/Fonts/"
    _wine_quiet "$dir" "$log" "$WINE64" reg import "$(winepath_of "$_wine_lib_dir/stand-in.reg")"
    # The registry reaches its files when the server ends.
    WINEPREFIX=$dir "$WINESERVER" -w 9>&-
    # The user's folders come as links into the host's home; a prefix of the
    # tests keeps its files to itself.
    while IFS= read -r -d '' link; do
      rm "$link" && mkdir "$link"
    done < <(find "$dir/drive_c/users" -type l -print0)
    rm -f "$log"
    _wine_recipe >"$dir/.min_max-ready"
  ) 9>"$dir.lock"
}

_wine_fonts_dir() {
  local loader_dir candidate
  loader_dir=$(dirname "$(readlink -f "$WINE64")")
  for candidate in "${MIN_MAX_WINE_FONTS:-}" "$loader_dir/../../share/wine/fonts" \
    "$loader_dir/../share/wine/fonts" /usr/share/wine/fonts; do
    if [ -n "$candidate" ] && [ -f "$candidate/sserife.fon" ]; then
      printf '%s\n' "$candidate"
      return 0
    fi
  done
  wine_die "Wine's own fonts are missing (Debian package: fonts-wine), or set MIN_MAX_WINE_FONTS"
}

# A Unix path as the prefix's programs see it (drive Z: is the root).
winepath_of() { # unix path
  local path
  path=$(readlink -f "$1")
  printf 'Z:%s\n' "${path//\//\\}"
}

# The libraries, code-page tables and fonts (most of a prefix's 700 MB) are linked,
# not copied: Wine only reads them once a prefix is up to date. Everything
# else, the registry above all, is the copy's own. A hard link reaches only
# within one mount, so a copy elsewhere (Debian 13 mounts /tmp as a tmpfs;
# a chroot's /tmp is another mount than a tree bound into it) copies them,
# more slowly and taking the space.
_wine_linked_folders=(drive_c/windows/system32 drive_c/windows/syswow64 drive_c/windows/winsxs
  drive_c/windows/Fonts)

wine_prefix_copy() { # template dir
  local template=$1 dir=$2 folder excludes=()
  _wine_is_current "$template" || wine_die "no template prefix at $template"
  for folder in "${_wine_linked_folders[@]}"; do
    excludes+=("--exclude=./$folder")
  done
  rm -rf "$dir" "$dir.partial"
  mkdir -p "$dir.partial"
  tar -C "$template" "${excludes[@]}" --exclude=./.min_max-ready -cf - . | tar -C "$dir.partial" -xf -
  for folder in "${_wine_linked_folders[@]}"; do
    [ -d "$template/$folder" ] || continue
    if ! cp -al "$template/$folder" "$dir.partial/$folder" 2>/dev/null; then
      echo "note: wine: no hard link reaches $dir from $template; copying $folder" >&2
      rm -rf "${dir:?}.partial/$folder"
      cp -a --reflink=auto "$template/$folder" "$dir.partial/$folder"
    fi
  done
  cp "$template/.min_max-ready" "$dir.partial/.min_max-ready"
  mv "$dir.partial" "$dir"
}

# Beside the template, on its mount, so that wine_prefix_copy links rather
# than copies, wherever TMPDIR is. The caller removes the folder.
wine_private_folder() { # template
  mkdir -p "$1.private"
  mktemp -d "$1.private/XXXXXX"
}

wine_prefix_ensure() { # template dir
  local template=$1 dir=$2
  _wine_is_current "$dir" && return 0
  (
    flock 9
    _wine_is_current "$dir" && exit 0
    [ -d "$dir" ] && wine_server_stop "$dir"
    wine_prefix_copy "$template" "$dir"
  ) 9>"$dir.lock"
}

# A server that stays up between programs saves each run the start of the
# server and of the prefix's services (about half a second). The services
# keep the standard error of the program that started them open for as long
# as they run, so they are started here, with no output anywhere, before
# the caller's program can start them with its own (CTest would wait for
# that pipe until the server ends). Under a lock, so that a program started
# side by side does not go first.
wine_server_warm() { # dir [seconds]
  local dir=$1 seconds=${2:-120}
  (
    flock 9
    # Refuses (and does nothing) when the prefix has a server already.
    # (The lock's descriptor stays here, not in the server and services.)
    if WINEPREFIX=$dir "$WINESERVER" "-p$seconds" </dev/null >/dev/null 2>&1 9>&-; then
      WINEPREFIX=$dir "$WINE64" cmd.exe /c exit </dev/null >/dev/null 2>&1 9>&- || true
    fi
  ) 9>"$dir/.min_max-server.lock"
}

wine_server_stop() { # dir
  local dir=$1
  [ -d "$dir" ] || return 0
  WINEPREFIX=$dir "$WINESERVER" -k </dev/null >/dev/null 2>&1 9>&- || true
  WINEPREFIX=$dir "$WINESERVER" -w </dev/null >/dev/null 2>&1 9>&- || true
}
