#!/bin/sh
# The installed tree, as a player's desktop and manual reader see it: installed into a
# temporary DESTDIR, the desktop entry, the AppStream metadata and the manual page pass their
# validators, every icon is a PNG of its size, and the installed program, started headless
# from another directory, finds its picture and keeps the high-score list in XDG_DATA_HOME,
# and started for a window, finds its window's module.
#   installed_program_test.sh BUILD_DIRECTORY
set -eu
build=$1
root=$(mktemp -d "${TMPDIR:-/tmp}/tangleroo-install-XXXXXX")
trap 'rm -rf "$root"' EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }

DESTDIR="$root/dest" cmake --install "$build" --prefix /usr >"$root/install.log" || fail "cmake --install: $(cat "$root/install.log")"
usr="$root/dest/usr"
id=io.github.tangleroo.Tangleroo
for file in bin/tangleroo bin/tangleroo-scores share/tangleroo/tangl102.pic share/applications/$id.desktop \
            share/metainfo/$id.metainfo.xml share/man/man6/tangleroo.6 share/man/man1/tangleroo-scores.1; do
  [ -f "$usr/$file" ] || fail "not installed: $file"
done

# The window's module, in the library directory's own folder for the program.
[ -n "$(find "$usr/lib" -path '*/tangleroo/tangleroo-window.so' -type f)" ] || fail "not installed: tangleroo-window.so"

desktop-file-validate "$usr/share/applications/$id.desktop" || fail "desktop entry"
grep -qx "StartupWMClass=$id" "$usr/share/applications/$id.desktop" || fail "the entry names another window class"
[ -f "$usr/share/doc/tangleroo/README.md" ] || fail "the README is not in share/doc/tangleroo"
! grep -q 'https\?://' "$usr/share/metainfo/$id.metainfo.xml" || fail "the metainfo names an address"
grep -q '<control>gamepad</control>' "$usr/share/metainfo/$id.metainfo.xml" || fail "the metainfo has no game pad"
grep -q 'share/doc/tangleroo' "$usr/share/man/man6/tangleroo.6" || fail "the manual page does not point to the README"
appstreamcli validate --no-net "$usr/share/metainfo/$id.metainfo.xml" >"$root/appstream.log" 2>&1 ||
  fail "metainfo: $(cat "$root/appstream.log")"
for page in man6/tangleroo.6 man1/tangleroo-scores.1; do
  lint=$(mandoc -T lint -W warning "$usr/share/man/$page" 2>&1) || fail "manual page $page: $lint"
  [ -z "$lint" ] || fail "manual page $page: $lint"
  rendered=$(MANWIDTH=80 man -l "$usr/share/man/$page" 2>&1 >/dev/null) || fail "man -l $page"
  [ -z "$rendered" ] || fail "man -l $page: $rendered"
done

# The PNG's width and height, four bytes each, big-endian, at bytes 16 to 23.
for size in 16 22 24 32 48 64 128 192 256 512; do
  icon="$usr/share/icons/hicolor/${size}x${size}/apps/$id.png"
  [ -f "$icon" ] || fail "no icon of $size"
  [ "$(od -An -c -j1 -N3 "$icon" | tr -d ' ')" = PNG ] || fail "icon of $size is not a PNG"
  set -- $(od -An -tu1 -j16 -N8 "$icon")
  [ $(($3 * 256 + $4)) -eq "$size" ] && [ $(($7 * 256 + $8)) -eq "$size" ] && [ $(($1 + $2 + $5 + $6)) -eq 0 ] ||
    fail "icon of $size is $*"
done

# Moved from where it was installed, the tree still finds its data.
mv "$usr" "$root/moved"
mkdir "$root/elsewhere" "$root/data"
cd "$root/elsewhere"
printf 'wait 3000\nscreenshot title.png\ndump title.json\n' >script
XDG_DATA_HOME="$root/data" "$root/moved/bin/tangleroo" --headless script >"$root/out" 2>"$root/err" ||
  fail "the installed program ended with status $?: $(cat "$root/err")"
[ ! -s "$root/err" ] || fail "the installed program said: $(cat "$root/err")"
grep -q '"videoMode": *19' title.json || fail "no title picture shown: $(head -c 300 title.json)"
[ -f "$root/data/tangleroo/tangl.dat" ] || fail "no high-score list in XDG_DATA_HOME"
[ "$(wc -c <"$root/data/tangleroo/tangl.dat")" -eq 380 ] || fail "the list is not 380 bytes"
[ ! -e tangl.dat ] && [ ! -e tangl.new ] || fail "the list was written in the current directory"
[ -f title.png ] || fail "the script's screenshot is not in the current directory"

# The moved program loads its window from the moved tree: without a display, what answers is
# the window host, not a missing module.
status=0
env -u DISPLAY -u WAYLAND_DISPLAY -u SDL_VIDEODRIVER XDG_CONFIG_HOME="$root/config" XDG_DATA_HOME="$root/data" \
  "$root/moved/bin/tangleroo" --mute >"$root/out" 2>"$root/err" || status=$?
[ $status -eq 1 ] && grep -q 'no display' "$root/err" || fail "the window, status $status: $(cat "$root/err")"

# A picture here that is no file (a directory, a FIFO, a link that leads nowhere) is taken as
# missing: the installed program keeps to its own places.
for odd in directory fifo dangling-link; do
  rm -rf "$root/odd" "$root/odd-data"
  mkdir "$root/odd" && cd "$root/odd"
  case $odd in
    directory) mkdir tangl102.pic ;;
    fifo) mkfifo tangl102.pic ;;
    dangling-link) ln -s nowhere tangl102.pic ;;
  esac
  XDG_DATA_HOME="$root/odd-data" "$root/moved/bin/tangleroo" --headless "$root/elsewhere/script" >"$root/out" 2>"$root/err" ||
    fail "with a $odd for the picture here, status $?: $(cat "$root/out" "$root/err")"
  [ -f "$root/odd-data/tangleroo/tangl.dat" ] || fail "with a $odd for the picture here, no list in XDG_DATA_HOME"
  [ ! -e tangl.dat ] || fail "with a $odd for the picture here, the list was made here"
done

# Where the player's data directory cannot be made, the game's message is followed by the
# place and the reason.
cd "$root/elsewhere"
: >"$root/a-file"
XDG_DATA_HOME="$root/a-file" "$root/moved/bin/tangleroo" --headless script >"$root/out" 2>"$root/err" &&
  fail "the program started without a list"
printf 'Error: Unable to create data file "tangl.dat".\n%s/a-file/tangleroo/tangl.dat: Not a directory.\n' "$root" >"$root/expected"
cmp -s "$root/err" "$root/expected" || fail "the message was: $(cat "$root/err")"

# A picture in the current directory is the DOS way: everything happens there. Where the list
# cannot be made, the message ends its line, so that the shell's prompt starts on its own.
mkdir "$root/dos" && cd "$root/dos"
cp "$root/moved/share/tangleroo/tangl102.pic" TANGL102.PIC
mkdir -p tangl.new/blocked
XDG_DATA_HOME="$root/data" "$root/moved/bin/tangleroo" --headless "$root/elsewhere/script" >"$root/out" 2>"$root/err" &&
  fail "the program started without a list"
grep -q 'Unable to create data file' "$root/err" || fail "no message: $(cat "$root/err")"
grep -q 'tangl.new: File exists; remove it and start again\.$' "$root/err" || fail "tangl.new not named: $(cat "$root/err")"
[ "$(tail -c 1 "$root/err" | od -An -c | tr -d ' ')" = '\n' ] || fail "the message leaves its line open"

# With no picture here nor in the data directory, the game's own line is followed by every
# place the program looked in, in order.
mkdir "$root/bare" && cd "$root/bare"
mv "$root/moved/share/tangleroo/tangl102.pic" "$root/picture-away"
status=0
XDG_DATA_HOME="$root/data" "$root/moved/bin/tangleroo" --headless "$root/elsewhere/script" >"$root/out" 2>"$root/err" ||
  status=$?
mv "$root/picture-away" "$root/moved/share/tangleroo/tangl102.pic"
[ $status -eq 1 ] || fail "without a picture, status $status"
grep -q 'Error opening TANGL102.PIC' "$root/out" || fail "without a picture, the game said: $(cat "$root/out")"
printf 'tangleroo: tangl102.pic is in neither the current directory (%s) nor the installed data directory (%s)\n' \
  "$(pwd -P)" "$(cd "$root/moved/share/tangleroo" && pwd -P)" >"$root/expected"
cmp -s "$root/err" "$root/expected" || fail "without a picture, the places were: $(cat "$root/err")"

# The version and the usage, on standard output with status 0.
"$root/moved/bin/tangleroo" --version | grep -q '^tangleroo [0-9]' || fail "--version"
"$root/moved/bin/tangleroo" --help | grep -q '^usage: tangleroo' || fail "--help"
echo "installed tree OK"
