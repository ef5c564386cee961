#!/usr/bin/env bash
# Installs the build into a temporary root, checks what landed where, and plays the short fight with
# the installed game from another working directory.
# Usage: installed_tree_test.sh BUILD_DIR BUILD_EXE
set -euo pipefail
build=$1 built_exe=$2
source "$(dirname "$0")/play_short_fight.sh"

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
root=$work/root
unset TALVARA_DATA_DIR
DESTDIR=$root cmake --install "$build" --prefix /usr >/dev/null

for file in games/talvara lib/games/talvara/Title.exe lib/games/talvara/Staff.exe \
    share/applications/talvara.desktop share/metainfo/org.example.talvara.metainfo.xml \
    share/man/man6/talvara.6.gz share/doc/talvara/copyright share/doc/talvara/changelog.gz \
    share/icons/hicolor/{48x48,64x64,128x128,256x256}/apps/talvara.png; do
    [ -f "$root/usr/$file" ] || fail "not installed: /usr/$file"
done
# Every picture, sound and music file of the build's program folder, and nothing else.
data_files() { (cd "$1" && find . -type f \( -name '*.bmp' -o -name '*.wav' -o -name '*.mid' \) | sort); }
diff <(data_files "$(dirname "$built_exe")") <(data_files "$root/usr/share/games/talvara") ||
    fail "the installed data folder differs from the build's program folder"
[ -z "$(find "$root/usr/share/games/talvara" -type f ! \( -name '*.bmp' -o -name '*.wav' -o -name '*.mid' \))" ] ||
    fail "programs or other files in the data folder"
for size in 48 64 128 256; do
    file "$root/usr/share/icons/hicolor/${size}x${size}/apps/talvara.png" |
        grep -q "PNG image data, $size x $size, 8-bit/color RGBA" || fail "the ${size} px icon is not a ${size} px RGBA PNG"
done

# The metadata, menu entry and icons agree with each other as installed.
appstreamcli validate-tree --no-net "$root" >"$work/tree.txt" || fail "appstreamcli validate-tree: $(cat "$work/tree.txt")"

expect_same_fight "$root/usr/games/talvara" "$built_exe" "$work"

# The real game starts its title program from where the installed game keeps its companions: a
# stand-in that notes how it was called.
probe=$work/title-probe.txt
printf '#!/bin/sh\necho "$0 $*" > "%s"\n' "$probe" >"$root/usr/lib/games/talvara/Title.exe"
# The menu starts the title program from a timer just after it opens: end a while after the menu
# opens rather than after start-up, whose length a busy machine stretches.
printf 'open:Menu1\n+2000 end\n' >"$work/end.script"
mkdir -p "$work/sdl-cwd"
(cd "$work/sdl-cwd" && SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy DISPLAY= "$root/usr/games/talvara" \
    --windowed --script "$work/end.script" >"$work/sdl.txt" 2>&1) ||
    fail "the installed game failed with real devices: $(cat "$work/sdl.txt")"
# The title program runs on after the game has ended, so wait for its note; the bound is only there
# so that a game that never starts it fails instead of hanging, and a busy machine never reaches it.
for _ in $(seq 1800); do [ -s "$probe" ] && break; sleep 0.1; done
[ "$(cat "$probe" 2>/dev/null)" = "$root/usr/lib/games/talvara/Title.exe --windowed" ] ||
    fail "the installed game did not start the installed title program: $(cat "$work/sdl.txt")"

# TALVARA_DATA_DIR names the data folder instead: a moved copy plays; a missing one is named.
mv "$root/usr/share/games/talvara" "$work/moved-data"
TALVARA_DATA_DIR=$work/moved-data play_short_fight "$root/usr/games/talvara" "$work/moved" ||
    fail "the game did not play with TALVARA_DATA_DIR: $(cat "$work/moved/stderr")"
cmp -s "$work/built/trace.jsonl" "$work/moved/trace.jsonl" || fail "the fight with TALVARA_DATA_DIR differs"
status=0
TALVARA_DATA_DIR=$work/nowhere play_short_fight "$root/usr/games/talvara" "$work/nowhere-run" || status=$?
[ "$status" -eq 1 ] || fail "a missing TALVARA_DATA_DIR ended with exit code $status, not 1"
grep -q "$work/nowhere/" "$work/nowhere-run/stderr" ||
    fail "the message does not name the missing folder: $(cat "$work/nowhere-run/stderr")"
echo "installed tree: complete; TALVARA_DATA_DIR honoured"
