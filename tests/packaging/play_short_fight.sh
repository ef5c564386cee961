# Sourced by the packaging tests: plays the short fight with an installed game from a working
# directory of its own and checks it against the same fight played in the build folder.
here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)

fail() {
    echo "FAIL: $*" >&2
    exit 1
}

# play_short_fight EXE OUT_DIR: writes OUT_DIR/trace.jsonl and OUT_DIR/stderr; returns the exit code.
play_short_fight() {
    local exe=$1 out=$2
    mkdir -p "$out/cwd"
    (cd "$out/cwd" && "$exe" --headless --fight n p --script "$here/short_fight.script" \
        --trace "$out/trace.jsonl" 2>"$out/stderr")
}

# expect_same_fight INSTALLED_EXE BUILD_EXE WORK_DIR
expect_same_fight() {
    local installed=$1 built=$2 work=$3
    play_short_fight "$built" "$work/built" || fail "the build folder's game failed: $(cat "$work/built/stderr")"
    play_short_fight "$installed" "$work/installed" ||
        fail "the installed game $installed exited with $?: $(cat "$work/installed/stderr")"
    tail -n 1 "$work/installed/trace.jsonl" | grep -q '"ev":"exit","code":0}$' ||
        fail "the installed game's trace does not end with exit code 0: $(tail -n 1 "$work/installed/trace.jsonl")"
    local loads passes
    loads=$(grep -c '"ev":"load"' "$work/installed/trace.jsonl")
    passes=$(grep -c '"ev":"pass"' "$work/installed/trace.jsonl")
    [ "$loads" -eq 50 ] || fail "the installed game loaded $loads pictures, not 50"
    [ "$passes" -gt 100 ] || fail "the installed game's fight ran only $passes passes"
    cmp -s "$work/built/trace.jsonl" "$work/installed/trace.jsonl" ||
        fail "the installed game's trace differs from the build folder's: $(diff "$work/built/trace.jsonl" "$work/installed/trace.jsonl" | head -n 5)"
    echo "$installed: same fight as the build folder's game ($loads pictures, $passes passes, exit 0)"
}
