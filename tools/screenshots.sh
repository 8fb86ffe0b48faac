#!/usr/bin/env bash
# Writes a screenshot of every screen, popup, board theme and feature card, and of
# the first level of each feature, into OUT (one PNG each), then one contact sheet
# of them all (OUT/contact_sheet.png).
#
#   tools/screenshots.sh BUILD_DIR OUT
#
# The first level of each feature is read from the shipped level files, so it
# follows the catalogue when the levels are made again. Every picture starts from
# an empty save of its own. Without a display the off-screen video driver is used.
set -euo pipefail

if [ $# -ne 2 ]; then
	echo "usage: $0 BUILD_DIR OUT" >&2
	exit 2
fi
build=$(realpath "$1")
out=$2
repo=$(cd "$(dirname "$0")/.." && pwd)
game="$build/quillrow"
mkdir -p "$out"
out=$(realpath "$out")
saves=$(mktemp -d)
trap 'rm -rf "$saves"' EXIT
export SDL_VIDEODRIVER=${SDL_VIDEODRIVER:-offscreen}
pictures=()

# shot NAME ARGS...: one screenshot from a fresh save.
shot() {
	local name=$1
	shift
	mkdir -p "$saves/$name"
	if "$game" --user-dir "$saves/$name" --screenshot "$out/$name.png" "$@" >/dev/null; then
		pictures+=("$out/$name.png")
	else
		echo "screenshots: $name failed" >&2
	fi
}

# The first level file (in catalogue order) whose record matches the pattern.
first_level() {
	local n
	for n in $(seq 1 458); do
		if grep -Eq "$1" "$repo/assets/LevelInfo/Level_$n.json"; then
			echo "$n"
			return
		fi
	done
}

shot screen-launch --frames 30
shot screen-home --frames 500
shot screen-board-level-1 --level 1 --frames 150
for popup in Setting Quit RateUs LevelComplete GameOver Pause FreeCoin AddLife Theme DailyReward; do
	case $popup in
		LevelComplete | GameOver | Pause) shot "popup-$popup" --level 7 --popup "$popup" --frames 120 ;;
		*) shot "popup-$popup" --popup "$popup" --frames 500 ;;
	esac
done
shot moment-win-burst --level 7 --celebrate --frames 110
shot moment-win-reveal --level 7 --popup LevelComplete --frames 30
shot moment-paused --level 7 --paused --frames 120
for theme in 0 1 2 3 4 5; do
	shot "theme-$theme-level-455" --level 455 --theme "$theme" --frames 150
done
shot theme-2-home --theme 2 --frames 500
for card in Tunnel Rope Secret Reserved Undo AddPlace Move; do
	shot "card-$card" --level 7 --card "$card" --frames 150
done
for feature in Tunnel:'"isTunnel": *true' Rope:'"isChained": *true' Secret:'"isSecret": *true' Reserved:'"reservedCount": *[1-9]'; do
	level=$(first_level "${feature#*:}")
	[ -n "$level" ] && shot "first-${feature%%:*}-level-$level" --level "$level" --frames 150
done

"$build/contact_sheet" "$out/contact_sheet.png" "$repo/assets/Fonts/DejaVuSans.ttf" 8 "${pictures[@]}"
echo "screenshots: ${#pictures[@]} pictures in $out"
