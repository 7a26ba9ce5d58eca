#!/bin/bash
# Measures a whole-image read and write through tevcli against radiosim playing
# the radio's line time at 38400 baud, and prints for each transfer
#   - its wall time against the protocol's floor, 512 blocks x (pauses + line
#     time of request and answer), as a ratio (target: at most 1.05);
#   - tevcli's processor time as a share of its wall time (target: at most 5%);
# then what a wait on a silent line costs a port in processor time
# (SerialWaitBenchmark, built beside the tests: target at most 10%).
# The line time of a request and its answer passes while the PC sleeps its
# 30 ms pause, on a cable as with radiosim, so the wall time can come out below
# that floor; the ratio to the pauses alone ("pause ratio") shows the overhead
# the floor hides.
# usage: scripts/link-benchmark.sh [BIN_DIR]   (default: build/bin; the
# benchmark is looked for in BIN_DIR/../tests)
set -euo pipefail

bin=${1:-build/bin}
[ -x "$bin/tevcli" ] && [ -x "$bin/radiosim" ] || { echo "no tevcli/radiosim in $bin" >&2; exit 2; }
work=$(mktemp -d)
sim_pid=
cleanup() {
    if [ -n "$sim_pid" ]; then kill "$sim_pid" 2>/dev/null || true; wait "$sim_pid" 2>/dev/null || true; fi
    rm -rf "$work"
}
trap cleanup EXIT

"$bin/radiosim" --line-time > "$work/device" &
sim_pid=$!
for _ in $(seq 50); do [ -s "$work/device" ] && break; sleep 0.1; done
device=$(head -n 1 "$work/device")
printf '[Setting]\nLanguage=0\nComPort=1\n[Ports]\nCOM1=%s\n' "$device" > "$work/Settings.ini"

# One byte on the line is 10 bits (start, 8 data, stop).
byte_ms=$(awk 'BEGIN { printf "%.6f", 10 * 1000 / 38400 }')

measure() { # name floor_ms pauses_ms tevcli-arguments...
    local name=$1 floor_ms=$2 pauses_ms=$3
    shift 3
    local TIMEFORMAT='%R %U %S'
    local times
    times=$( { time "$bin/tevcli" --settings "$work/Settings.ini" "$@" 2>/dev/null >/dev/null; } 2>&1 )
    read -r real user sys <<< "$times"
    awk -v n="$name" -v r="$real" -v u="$user" -v s="$sys" -v f="$floor_ms" -v p="$pauses_ms" 'BEGIN {
        printf "%-6s wall %7.3f s  floor %7.3f s  ratio %.3f  pause ratio %.3f  cpu %.3f s  cpu share %.2f%%\n",
               n, r, f / 1000, r * 1000 / f, r * 1000 / p, u + s, (u + s) * 100 / r }'
}

# Read: 30 ms pause; request 4 bytes, answer 4 + 16.
read_floor=$(awk -v b="$byte_ms" 'BEGIN { printf "%.3f", 512 * (30 + (4 + 20) * b) }')
# Write: 10 ms + 30 ms pauses; request 4 + 16 bytes, answer 1.
write_floor=$(awk -v b="$byte_ms" 'BEGIN { printf "%.3f", 512 * (10 + 30 + (20 + 1) * b) }')

measure read "$read_floor" $((512 * 30)) read -o "$work/image.dat"
measure write "$write_floor" $((512 * (10 + 30))) write "$work/image.dat"

wait_bench="$bin/../tests/SerialWaitBenchmark"
if [ -x "$wait_bench" ]; then
    "$wait_bench"
else
    echo "no SerialWaitBenchmark in $bin/../tests: the silent-line wait is not measured" >&2
fi
