#!/usr/bin/env bash
# The game's window on the software renderer (Mesa's, forced with
# LIBGL_ALWAYS_SOFTWARE=1) in a virtual display, on the largest shipped board: the
# time from start to the first drawn frame, the game process's peak memory at
# 540 x 960 and at 1080 x 1920, and frames per second at both sizes, held to each
# set of cores asked for with taskset.
#
# Frames per second come from the screenshot mode, which steps and draws frames as
# fast as it can: two runs that differ only in their number of frames, so that
# start-up and the final picture cancel out. The software renderer is given as
# many drawing threads as the cores it is held to (LP_NUM_THREADS).
#
# The largest board is the level file with the most passengers and boats (the
# most "color" entries, both layouts counted), unless --level names one.
#
# The machine's other load counts against every figure: read them on a quiet one,
# and run twice when a figure looks off.
#
# usage: bench/window.sh [--game FILE] [--level N] [CORES...]
#   CORES  how many cores a measurement is held to (the first N: 4 is cores 0-3), or
#          a core list as taskset takes it (0-3, 0,2); default: 1 2 4
#   GAME   defaults to build/release/quillrow (a bare file argument is taken as it too)
set -euo pipefail

here=$(cd "$(dirname "$0")/.." && pwd)
game=$here/build/release/quillrow
level=
cores_asked=()
while [[ $# -gt 0 ]]; do
	case $1 in
	--game) game=$2; shift 2 ;;
	--level) level=$2; shift 2 ;;
	-h | --help) sed -n '2,/^set -euo/p' "$0" | sed '$d; s/^# \{0,1\}//'; exit 0 ;;
	*)
		if [[ -f $1 ]]; then game=$1
		elif [[ $1 =~ ^[0-9][0-9,-]*$ ]]; then cores_asked+=("$1")
		else echo "window.sh: '$1' is neither a core count, a core list nor the game's file" >&2; exit 2
		fi
		shift ;;
	esac
done
[[ ${#cores_asked[@]} -gt 0 ]] || cores_asked=(1 2 4)
[[ -x $game ]] || { echo "window.sh: the game '$game' is not built (make build)" >&2; exit 2; }

if [[ -z ${QUILLROW_BENCH_DISPLAY:-} ]]; then
	args=(--game "$game")
	[[ -n $level ]] && args+=(--level "$level")
	exec xvfb-run -a -s "-screen 0 1080x1920x24" env QUILLROW_BENCH_DISPLAY=1 bash "$0" "${args[@]}" "${cores_asked[@]}"
fi
export LIBGL_ALWAYS_SOFTWARE=1

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

if [[ -z $level ]]; then
	best_count=-1
	for file in "$here"/assets/LevelInfo/Level_*.json; do
		count=$(grep -o '"color"' "$file" | wc -l)
		number=$(basename "$file" .json)
		number=${number#Level_}
		if ((count > best_count)); then best_count=$count level=$number; fi
	done
fi

# A core count becomes the first that many cores; a list is taken as it is.
core_list() { if [[ $1 =~ ^[0-9]+$ ]]; then echo "0-$(($1 - 1))"; else echo "$1"; fi; }
core_count() { taskset -c "$(core_list "$1")" nproc; }

now() { date +%s.%N; }
# Runs the game on the board: cores, window size, frames, then any extra options.
run_game() {
	local list=$1 size=$2 frames=$3
	shift 3
	LP_NUM_THREADS=$(taskset -c "$list" nproc) taskset -c "$list" "$game" --data-dir "$here/assets" \
		--user-dir "$work/user" --level "$level" --mute --size "$size" --screenshot "$work/shot.png" --frames "$frames" "$@"
}
# The wall seconds N frames take.
time_frames() {
	local start end
	start=$(now)
	run_game "$1" "$2" "$3" >/dev/null
	end=$(now)
	echo "$end - $start" | bc -l
}
fps() {
	local list=$1 size=$2 few=30 many=330
	local short long
	short=$(time_frames "$list" "$size" $few)
	long=$(time_frames "$list" "$size" $many)
	echo "($many - $few) / ($long - $short)" | bc -l
}

widest=$(core_list "${cores_asked[-1]}")
echo "Window benchmarks: level file $level, software renderer, load average $(cut -d ' ' -f 1 /proc/loadavg)"

# Start-up to the first frame: one frame, its picture written, and exit; the best of
# five runs. Peak memory from a longer run at each size.
best=999
for _ in 1 2 3 4 5; do
	t=$(time_frames "$widest" 540x960 1)
	best=$(echo "if ($t < $best) $t else $best" | bc -l)
done
startup_ms=$(echo "$best * 1000" | bc -l)
printf "start-up to first frame, 540 x 960   %7.1f ms   target under 500 ms   (%.2f of the target)\n" "$startup_ms" \
	"$(echo "$startup_ms / 500" | bc -l)"
for size in 540x960 1080x1920; do
	LP_NUM_THREADS=$(taskset -c "$widest" nproc) /usr/bin/time -o "$work/time" -f "%M" taskset -c "$widest" "$game" \
		--data-dir "$here/assets" --user-dir "$work/user" --level "$level" --mute --size "$size" \
		--screenshot "$work/shot.png" --frames 300 >/dev/null
	peak_kb=$(tail -n 1 "$work/time")
	printf "peak memory, %-11s            %7.1f MB   target under 150 MB   (%.2f of the target)\n" "${size/x/ x }" \
		"$(echo "$peak_kb / 1024" | bc -l)" "$(echo "$peak_kb / 1024 / 150" | bc -l)"
done
run_game "$widest" 540x960 2 --stats | tail -n 1

# The targets: 60 frames a second at 540 x 960 from one core up and 120 from four;
# 60 at 1080 x 1920 from four cores.
target() {
	local cores=$1 size=$2
	if [[ $size == 540x960 ]]; then
		if ((cores >= 4)); then echo 120; else echo 60; fi
	elif ((cores >= 4)); then echo 60
	else echo 0
	fi
}
echo
echo "frames per second   540 x 960                 1080 x 1920"
for asked in "${cores_asked[@]}"; do
	list=$(core_list "$asked")
	n=$(core_count "$asked")
	line=$(printf "%d core%-2s (%s)" "$n" "$([[ $n -gt 1 ]] && echo s)" "$list")
	line=$(printf "%-19s" "$line")
	for size in 540x960 1080x1920; do
		f=$(fps "$list" $size)
		t=$(target "$n" $size)
		if ((t > 0)); then
			cell=$(printf "%6.1f (target %d: %.2f)" "$f" "$t" "$(echo "$f / $t" | bc -l)")
		else
			cell=$(printf "%6.1f (no target)" "$f")
		fi
		line+=$(printf " %-25s" "$cell")
	done
	echo "$line"
done
