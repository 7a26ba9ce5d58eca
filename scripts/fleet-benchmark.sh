#!/bin/bash
# Measures a fleet write through tevcli against radiosim instances playing the
# radio's line time at 38400 baud: one radio alone, then four at once, and
# prints the wall time of four as a ratio to one (target: at most 1.05) and
# tevcli's processor time as a share of one core (target: under 2%).
# usage: scripts/fleet-benchmark.sh [BIN_DIR] [RADIOS]   (default: build/bin, 4)
set -euo pipefail

bin=${1:-build/bin}
count=${2:-4}
[ -x "$bin/tevcli" ] && [ -x "$bin/radiosim" ] || { echo "no tevcli/radiosim in $bin" >&2; exit 2; }
work=$(mktemp -d)
pids=()
cleanup() {
    for pid in "${pids[@]}"; do kill "$pid" 2>/dev/null || true; wait "$pid" 2>/dev/null || true; done
    rm -rf "$work"
}
trap cleanup EXIT

devices=()
for i in $(seq "$count"); do
    "$bin/radiosim" --line-time > "$work/device$i" &
    pids+=($!)
done
for i in $(seq "$count"); do
    for _ in $(seq 50); do [ -s "$work/device$i" ] && break; sleep 0.1; done
    devices+=("$(head -n 1 "$work/device$i")")
done
printf '[Setting]\nLanguage=0\nComPort=1\nModelName=KV240\n[Ports]\nCOM1=/nonexistent\n' > "$work/Settings.ini"
"$bin/tevcli" --settings "$work/Settings.ini" new -o "$work/master.dat" >/dev/null

measure() { # name radios...
    local name=$1
    shift
    local args=()
    for d in "$@"; do args+=(--device "$d"); done
    local TIMEFORMAT='%R %U %S'
    local times
    # Every radio has to be verified for the figure to count.
    times=$( { time "$bin/tevcli" --settings "$work/Settings.ini" fleet write "$work/master.dat" \
        "${args[@]}" >"$work/$name.out" 2>&1 || echo failed >"$work/$name.failed"; } 2>&1 )
    if [ -e "$work/$name.failed" ]; then cat "$work/$name.out" >&2; exit 1; fi
    echo "$name $times"
}

one=$(measure one "${devices[0]}")
all=$(measure all "${devices[@]}")
read -r _ r1 u1 s1 <<< "$one"
read -r _ rn un sn <<< "$all"
awk -v n="$count" -v r1="$r1" -v rn="$rn" -v u1="$u1" -v s1="$s1" -v un="$un" -v sn="$sn" 'BEGIN {
    printf "fleet  one radio %7.3f s (cpu share %.2f%%)  %d radios %7.3f s (cpu share %.2f%%)  ratio %.3f\n",
           r1, (u1 + s1) * 100 / r1, n, rn, (un + sn) * 100 / rn, rn / r1 }'
