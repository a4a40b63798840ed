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

# The install: binary, data, desktop entry and icon, and a binary that reads its own data.
prefix="$tmp/prefix"
"$cmake" --install "$build" --prefix "$prefix" >/dev/null || fail "cmake --install failed"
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

[ "$failures" = 0 ] && echo "app: all passed"
exit "$failures"
