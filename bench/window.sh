#!/usr/bin/env bash
# The game's window on the software renderer (Mesa's, forced with
# LIBGL_ALWAYS_SOFTWARE=1) in a virtual display: the time from start to the first
# drawn frame, the game process's peak memory, and frames per second at 540 x 960
# held to 1, 2 and 4 cores with taskset, on the largest shipped board.
#
# Frames per second come from the screenshot mode, which steps and draws frames as
# fast as it can: two runs that differ only in their number of frames, so that
# start-up and the final picture cancel out. The software renderer is given as
# many drawing threads as the cores it is held to (LP_NUM_THREADS).
#
# The machine's other load counts against every figure: read them on a quiet one.
#
# usage: bench/window.sh [GAME]   (GAME defaults to build/release/quillrow)
set -euo pipefail

here=$(cd "$(dirname "$0")/.." && pwd)
game=${1:-$here/build/release/quillrow}

if [[ -z ${QUILLROW_BENCH_DISPLAY:-} ]]; then
	exec xvfb-run -a -s "-screen 0 540x960x24" env QUILLROW_BENCH_DISPLAY=1 bash "$0" "$game"
fi
export LIBGL_ALWAYS_SOFTWARE=1

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# The largest board by file size stands for the largest board.
level_file=$(ls -S "$here"/assets/LevelInfo/Level_*.json | sed -n 1p)
level=$(basename "$level_file" .json)
level=${level#Level_}

now() { date +%s.%N; }
# Runs the game for N frames on the board; prints the wall seconds it took.
run_frames() {
	local cores=$1 frames=$2
	local start end
	start=$(now)
	LP_NUM_THREADS=$(( $(taskset -c "$cores" nproc) )) taskset -c "$cores" "$game" --data-dir "$here/assets" --user-dir "$work/user" --level "$level" --mute \
		--screenshot "$work/shot.png" --frames "$frames" >/dev/null
	end=$(now)
	echo "$end - $start" | bc -l
}

echo "Window benchmarks: level file $level, 540 x 960, software renderer, load average $(cut -d ' ' -f 1 /proc/loadavg)"

# Start-up to the first frame: one frame, its picture written, and exit; the best of
# five runs. Peak memory from a longer run on the same board.
best=999
for _ in 1 2 3 4 5; do
	t=$(run_frames 0-3 1)
	best=$(echo "if ($t < $best) $t else $best" | bc -l)
done
startup_ms=$(echo "$best * 1000" | bc -l)
peak_kb=$( { LP_NUM_THREADS=4 /usr/bin/time -f "%M" taskset -c 0-3 "$game" --data-dir "$here/assets" --user-dir "$work/user" \
	--level "$level" --mute --screenshot "$work/shot.png" --frames 300 >/dev/null; } 2>&1 | tail -n 1)
draw_calls=$(LP_NUM_THREADS=4 taskset -c 0-3 "$game" --data-dir "$here/assets" --user-dir "$work/user" --level "$level" --mute \
	--screenshot "$work/shot.png" --frames 2 --stats | tail -n 1)
printf "start-up to first frame   %8.1f ms   target under 500 ms   (%.2f of the target)\n" "$startup_ms" \
	"$(echo "$startup_ms / 500" | bc -l)"
printf "peak memory               %8.1f MB   target under 150 MB   (%.2f of the target)\n" \
	"$(echo "$peak_kb / 1024" | bc -l)" "$(echo "$peak_kb / 1024 / 150" | bc -l)"
echo "$draw_calls"

few=30
many=330
for cores in 1 2 4; do
	set=$((cores - 1))
	short=$(run_frames "0-$set" $few)
	long=$(run_frames "0-$set" $many)
	fps=$(echo "($many - $few) / ($long - $short)" | bc -l)
	case $cores in
	1) printf "frames per second, 1 core  %7.1f      no target\n" "$fps" ;;
	*)
		target=$([[ $cores -ge 4 ]] && echo 100 || echo 60)
		printf "frames per second, %d cores %7.1f      target at least %d     (%.2f of the target)\n" "$cores" "$fps" \
			"$target" "$(echo "$fps / $target" | bc -l)"
		;;
	esac
done
