#!/usr/bin/env bash
# Installs the game into a fresh folder and starts the installed binary, in a
# window and headless, from another working folder: it must find all its data
# where `make install` put it (share/quillrow) and draw the board, and the
# desktop's menu entry, icon and metainfo must be in place.
#   installed_game.sh <build dir>
set -euo pipefail
build=$1
prefix=$(mktemp -d)
trap 'rm -rf "$prefix"' EXIT
cmake --install "$build" --prefix "$prefix" >/dev/null
for f in bin/quillrow share/quillrow/LevelInfo/Level_1.json share/quillrow/Texture/Player/0.png \
	share/applications/quillrow.desktop share/metainfo/com.quillrow.game.metainfo.xml \
	share/icons/hicolor/256x256/apps/quillrow.png share/icons/hicolor/48x48/apps/quillrow.png; do
	[ -e "$prefix/$f" ] || { echo "not installed: $f"; exit 1; }
done
grep -q '^Exec=quillrow$' "$prefix/share/applications/quillrow.desktop"
grep -q '^Icon=quillrow$' "$prefix/share/applications/quillrow.desktop"
mkdir "$prefix/elsewhere"
cd "$prefix/elsewhere"
# Off screen, so that no display is needed; the software renderer draws it.
SDL_VIDEODRIVER=offscreen LIBGL_ALWAYS_SOFTWARE=1 "$prefix/bin/quillrow" --user-dir "$prefix/user" --level 3 \
	--screenshot shot.png --frames 90 2>errors.txt || { cat errors.txt; exit 1; }
[ -s shot.png ] || { echo "no picture written"; exit 1; }
if grep -q "not found\|cannot" errors.txt; then cat errors.txt; exit 1; fi
# The headless game finds the same data the same way.
echo "dump screen" | "$prefix/bin/quillrow" sim >sim.txt 2>sim-errors.txt || { cat sim-errors.txt; exit 1; }
if grep -q "data folder" sim-errors.txt; then cat sim-errors.txt; exit 1; fi
echo "1 passed, 0 failed"
