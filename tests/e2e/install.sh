#!/usr/bin/env bash
# Installs the build tree into a temporary prefix and plays the installed runtime headless from a
# folder that holds no game: it must find its demo in the installation and run it.
#   tests/e2e/install.sh BUILD_DIR
set -euo pipefail
build=$1
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
prefix=$work/prefix
fail() { echo "install: $*" >&2; exit 1; }

cmake --install "$build" --prefix "$prefix" >/dev/null
for program in velkor velkor-forge; do
  [[ -x $prefix/bin/$program ]] || fail "bin/$program is not installed"
done
demo=$prefix/share/velkor/games/demo
diff -r "$build/games/demo" "$demo" >/dev/null || fail "the installed demo differs from $build/games/demo"
desktop=$prefix/share/applications/velkor.desktop
grep -qx 'Type=Application' "$desktop" || fail "$desktop is no application entry"
grep -qx 'Exec=velkor' "$desktop" || fail "$desktop does not start velkor"
page=$prefix/share/man/man6/velkor.6
warnings=$(groff -man -Tutf8 -ww -z "$page" 2>&1) || fail "groff cannot read $page"
[[ -z $warnings ]] || fail "the manual page has mistakes: $warnings"

# Started in an empty folder with a settings file of its own, the program can only find the demo
# from where it is installed.
mkdir "$work/elsewhere"
cd "$work/elsewhere"
export VELKOR_CONFIG_FILE=$work/no-settings.ini
"$prefix/bin/velkor" --headless --mute --frames 30 --seed 1 --dump-state "end:$work/end.json" ||
  fail "the installed runtime did not play its demo"
grep -q '"tick": 30' "$work/end.json" || fail "the run did not last 30 ticks: $(cat "$work/end.json")"
"$prefix/bin/velkor-forge" check "$demo" >/dev/null || fail "the installed forge rejects the installed demo"
echo "install: the installed runtime plays its demo"
