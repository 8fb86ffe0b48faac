#!/usr/bin/env bash
# Runs one sim scenario and compares what it prints with the expected output.
#
#   tests/sim/run.sh BINARY SCRIPT
#
# The script's first line may be "# args: ..." (the sim's arguments, paths relative
# to the repo root; @TMP@ stands for a fresh empty folder), and its second line (or
# its first, without arguments) "# expect-stderr: TEXT", a text that must appear on
# stderr. The expected output
# is SCRIPT with .expected in place of .sim. With UPDATE=1 the output is written
# there instead of compared, for a scenario that has changed on purpose.
set -uo pipefail

if [ $# -ne 2 ]; then
	echo "usage: $0 BINARY SCRIPT" >&2
	exit 2
fi
binary=$(realpath "$1")
script=$(realpath "$2")
expected="${script%.sim}.expected"
repo=$(cd "$(dirname "$0")/../.." && pwd)

tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
mkdir "$tmp/work"

# The two header lines, each optional (an expect-stderr line may come first when
# there are no arguments).
args=()
want_stderr=""
while IFS= read -r line; do
	if [[ "$line" == "# args:"* ]]; then
		read -ra args <<< "${line#\# args:}"
		for i in "${!args[@]}"; do
			args[$i]=${args[$i]//@TMP@/$tmp/work}
		done
	elif [[ "$line" == "# expect-stderr:"* ]]; then
		want_stderr=${line#\# expect-stderr:}
		want_stderr=${want_stderr# }
	fi
done < <(sed -n 1,2p "$script")

cd "$repo"
"$binary" sim "${args[@]}" < "$script" > "$tmp/stdout" 2> "$tmp/stderr"
status=$?
if [ $status -ne 0 ]; then
	echo "$(basename "$script"): the sim exited with $status" >&2
	cat "$tmp/stderr" >&2
	exit 1
fi

if [ "${UPDATE:-}" = 1 ]; then
	cp "$tmp/stdout" "$expected"
	echo "wrote $expected"
	exit 0
fi

failed=0
if [ ! -f "$expected" ]; then
	echo "$(basename "$script"): no $(basename "$expected") beside it" >&2
	failed=1
elif ! diff -u --label expected --label actual "$expected" "$tmp/stdout"; then
	echo "$(basename "$script"): the output differs from $(basename "$expected")" >&2
	failed=1
fi
if [ -n "$want_stderr" ] && ! grep -qF -- "$want_stderr" "$tmp/stderr"; then
	echo "$(basename "$script"): stderr lacks '$want_stderr'; it was:" >&2
	cat "$tmp/stderr" >&2
	failed=1
fi
exit $failed
