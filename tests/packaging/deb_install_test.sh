#!/usr/bin/env bash
# Installs the package with dpkg -i, plays the short fight with the installed game, and removes the
# package again, checking that nothing of it is left. Where dpkg cannot install (not root, or a
# talvara package someone installed already, which this test must not take away) the package is
# unpacked with dpkg -x into a temporary root instead.
# Usage: deb_install_test.sh DEB BUILD_EXE
set -euo pipefail
deb=$1 built_exe=$2
source "$(dirname "$0")/play_short_fight.sh"

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
unset TALVARA_DATA_DIR
[ -f "$deb" ] || fail "no package at $deb"

can_install=yes
[ "$(id -u)" -eq 0 ] || can_install=no
case "$(dpkg-query -W -f='${Status}' talvara 2>/dev/null || true)" in
    "" | "unknown ok not-installed" | "deinstall ok config-files") ;;
    *) can_install=no ;;
esac
if [ "$can_install" = no ]; then
    echo "dpkg -i is not possible here; unpacking with dpkg -x"
    dpkg -x "$deb" "$work/root"
    expect_same_fight "$work/root/usr/games/talvara" "$built_exe" "$work"
    exit 0
fi

# dpkg takes no turns: while another dpkg or apt holds the lock, try again for a while.
retrying_while_locked() {
    local output
    for _ in $(seq 60); do
        if output=$("$@" 2>&1); then return 0; fi
        grep -q "lock" <<<"$output" || { echo "$output" >&2; return 1; }
        sleep 2
    done
    echo "$output" >&2
    return 1
}

trap 'retrying_while_locked dpkg --purge talvara >/dev/null || true; rm -rf "$work"' EXIT
retrying_while_locked dpkg -i "$deb" || fail "dpkg -i $deb failed"
dpkg-query -L talvara >"$work/files"
expect_same_fight /usr/games/talvara "$built_exe" "$work"

retrying_while_locked dpkg --purge talvara || fail "dpkg --purge talvara failed"
# Every file of the package, and every folder of its own, must be gone.
left=$(while read -r path; do
    if [ -e "$path" ] && { [ ! -d "$path" ] || [[ "$path" == *talvara* ]]; }; then echo "$path"; fi
done <"$work/files")
[ -z "$left" ] || fail "left behind after removal: $left"
echo "installed with dpkg -i, played, removed cleanly"
