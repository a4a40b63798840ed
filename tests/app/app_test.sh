#!/usr/bin/env bash
# The game binary as a player or a packager meets it: the log file of a run, and an
# install into a fresh prefix whose binary plays from its installed data.
# Usage: app_test.sh NIGHTLAB_BINARY BUILD_DIR CMAKE
set -u
bin=$1 build=$2 cmake=$3
tmp=$(mktemp -d "${TMPDIR:-/tmp}/nightlab-app.XXXXXX")
trap 'rm -rf "$tmp"' EXIT
failures=0
fail() { echo "FAIL: $*"; failures=$((failures + 1)); }
run() { "$@" --headless --scene Credits --frames 5 --fixed-dt 0.02 --data-dir "$tmp/data" >/dev/null 2>&1; }

# --log starts afresh each run.
run "$bin" --log "$tmp/run.log" && run "$bin" --log "$tmp/run.log" || fail "the game did not run"
n=$(grep -c "scene loaded: Credits" "$tmp/run.log")
[ "$n" = 1 ] || fail "--log holds $n runs, not 1"

# --bench plays without pacing and prints its figures in one line; it refuses a fixed clock.
line=$("$bin" --headless --bench --scene Credits --frames 5 --quality Low --data-dir "$tmp/data" 2>/dev/null | grep '^bench:')
[[ "$line" =~ ^bench:\ Credits\ [0-9]+x[0-9]+\ Low\ frames\ 5\ median\ [0-9.]+\ ms\ p95\ [0-9.]+\ ms\ p99\ [0-9.]+\ ms\ cpu\ [0-9.]+\ ms/frame ]] ||
    fail "--bench printed \"$line\""
"$bin" --headless --bench --fixed-dt 0.02 --scene Credits >/dev/null 2>&1 && fail "--bench ran on a fixed clock"
"$bin" --headless --quality Shiny --scene Credits --frames 1 >/dev/null 2>&1 && fail "--quality took an unknown level"

# The install: binary, data, desktop entry and icon, and a binary that reads its own data.
prefix="$tmp/prefix"
"$cmake" --install "$build" --prefix "$prefix" --strip >/dev/null || fail "cmake --install failed"
# A stripped install carries no debug information (that stays in the build tree).
if command -v readelf >/dev/null; then
    readelf -S "$prefix/bin/nightlab" | grep -q '\.debug_info' && fail "--strip left debug information in the binary"
fi
for f in bin/nightlab share/nightlab/assets/project.json share/nightlab/assets/scenes/Credits.scene.json \
         share/applications/nightlab.desktop share/icons/hicolor/64x64/apps/nightlab.png; do
    [ -e "$prefix/$f" ] || fail "not installed: $f"
done
grep -qx "Exec=$prefix/bin/nightlab" "$prefix/share/applications/nightlab.desktop" ||
    fail "the desktop entry does not start the installed binary"
(cd / && env -u NIGHTLAB_ASSETS "$prefix/bin/nightlab" --headless --scene Credits --frames 5 --fixed-dt 0.02 \
    --data-dir "$tmp/data" --log "$tmp/installed.log" >/dev/null 2>&1) || fail "the installed binary did not run"
grep -qx "game data: $prefix/share/nightlab/assets" "$tmp/installed.log" ||
    fail "the installed binary read $(grep 'game data' "$tmp/installed.log"), not its installed data"

# The packed archive plays as the folder does: the check is clean, and Level0 and a scripted
# range run log the same lines from either.
src=$(cd "$(dirname "$0")/../.." && pwd)
zip="$tmp/game.zip"
if python3 "$src/scripts/pack-assets" "$src/assets" "$zip" >/dev/null; then
    out=$("$bin" --assets "$zip" --check 2>&1)
    [ "$out" = "check: every scene and template is valid" ] || fail "--check from the archive said: $out"
    for run in "Level0 --seconds 8" "Training --seconds 20 --script $src/tests/e2e/WeaponRange.script.json"; do
        read -r scene rest <<<"$run"
        for from in folder archive; do
            where=(); [ "$from" = archive ] && where=(--assets "$zip")
            rm -rf "$tmp/d"
            # shellcheck disable=SC2086
            "$bin" --headless "${where[@]}" --scene "$scene" $rest --fixed-dt 0.02 --seed 1 --data-dir "$tmp/d" \
                --log "$tmp/$from.log" >/dev/null 2>&1 || fail "$scene from the $from exited $?"
        done
        grep -q "scene loaded: $scene" "$tmp/archive.log" || fail "$scene did not load from the archive"
        diff <(grep -v '^game data: ' "$tmp/folder.log") <(grep -v '^game data: ' "$tmp/archive.log") >"$tmp/diff" ||
            fail "$scene from the archive logged otherwise than from the folder: $(head -5 "$tmp/diff")"
    done
    grep -q "took" "$tmp/archive.log" || fail "the range run from the archive logged no damage"

    # A damaged entry, or a cut archive: one message naming the archive (and the entry), no crash.
    damage() {  # damage ZIP-ENTRY OUT: flips a byte inside the entry's compressed data
        python3 - "$zip" "$2" "$1" <<'PY'
import sys, zipfile
data = bytearray(open(sys.argv[1], "rb").read())
info = zipfile.ZipFile(sys.argv[1]).getinfo(sys.argv[3])
name_len = int.from_bytes(data[info.header_offset + 26:info.header_offset + 28], "little")
extra_len = int.from_bytes(data[info.header_offset + 28:info.header_offset + 30], "little")
start = info.header_offset + 30 + name_len + extra_len
data[start + info.compress_size // 2] ^= 0x5A
open(sys.argv[2], "wb").write(data)
PY
    }
    damage scenes/Credits.scene.json "$tmp/damaged.zip"
    out=$("$bin" --assets "$tmp/damaged.zip" --check 2>&1); rc=$?
    [ "$rc" = 1 ] && [[ "$out" == *"$tmp/damaged.zip: entry \"scenes/Credits.scene.json\": damaged"* ]] ||
        fail "--check of a damaged archive (exit $rc) said: $out"
    "$bin" --headless --assets "$tmp/damaged.zip" --scene Credits --frames 5 --data-dir "$tmp/d" --log "$tmp/damaged.log" >/dev/null 2>&1
    rc=$?
    [ "$rc" = 3 ] && grep -q "$tmp/damaged.zip: entry \"scenes/Credits.scene.json\": damaged" "$tmp/damaged.log" ||
        fail "a run of a damaged scene entry exited $rc and logged: $(grep -i damaged "$tmp/damaged.log")"
    # The input actions inside an archive are checked as the folder's are.
    damage input/PlayerActions.inputactions.json "$tmp/badinput.zip"
    out=$("$bin" --assets "$tmp/badinput.zip" --check 2>&1); rc=$?
    [ "$rc" = 1 ] && [[ "$out" == *"entry \"input/PlayerActions.inputactions.json\""* ]] ||
        fail "--check of an archive with damaged input actions (exit $rc) said: $out"
    head -c 100000 "$zip" >"$tmp/cut.zip"
    out=$("$bin" --headless --assets "$tmp/cut.zip" --frames 1 2>&1); rc=$?
    [ "$rc" = 3 ] && [[ "$out" == *"$tmp/cut.zip: not a readable zip archive"* ]] ||
        fail "a cut archive exited $rc and said: $out"
else
    fail "scripts/pack-assets could not pack the assets"
fi

# The lifecycle in a scripted headless run: to the background (the game pauses and commits
# the settings and the level save) and back (under the pause menu).
echo '[{"at": 2, "app": "background"}, {"at": 3, "app": "foreground"}]' >"$tmp/life.json"
rm -rf "$tmp/d"
"$bin" --headless --scene Level0 --seconds 5 --fixed-dt 0.02 --seed 1 --script "$tmp/life.json" --data-dir "$tmp/d" \
    --log "$tmp/life.log" >/dev/null 2>&1 || fail "the lifecycle run exited $?"
grep -q "^Application: in the background; settings and progress committed" "$tmp/life.log" &&
    grep -A3 "in the background" "$tmp/life.log" | grep -q "^Application: back in the foreground" ||
    fail "the lifecycle run logged: $(grep Application "$tmp/life.log")"

[ "$failures" = 0 ] && echo "app: all passed"
exit "$failures"
