#!/bin/bash
# Measures whole-image transfers through tevcli against radiosim playing the
# radio's line time at 38400 baud, and prints each figure as a ratio:
#   - a read and a write with verify, answer-paced, against the line time of
#     their bytes (request and answer of every block; targets: at most 1.3);
#   - the same at the documented pacing (30 ms after each request, 10 ms more
#     before each write), for comparison;
#   - a radio that needs 15 ms between an answer and the next request
#     (radiosim --min-gap 15): answer-paced, it falls back to the documented
#     pacing; its time against the documented time plus one time-out (target:
#     at most 1.0) and whether the image came through exact;
#   - tevcli's processor time as a share of its wall time (target: under 1%);
# then what a wait on a silent line costs a port in processor time
# (SerialWaitBenchmark, built beside the tests).
# Wall times include starting tevcli, opening the port and the handshake.
# usage: scripts/link-benchmark.sh [BIN_DIR]   (default: build/bin; the
# benchmark is looked for in BIN_DIR/../tests)
set -euo pipefail

bin=${1:-build/bin}
[ -x "$bin/tevcli" ] && [ -x "$bin/radiosim" ] || { echo "no tevcli/radiosim in $bin" >&2; exit 2; }
work=$(mktemp -d)
sim_pid=
stop_sim() {
    if [ -n "$sim_pid" ]; then kill "$sim_pid" 2>/dev/null || true; wait "$sim_pid" 2>/dev/null || true; fi
    sim_pid=
}
cleanup() {
    stop_sim
    rm -rf "$work"
}
trap cleanup EXIT

# A radio holding a recognisable image (byte n is n * 7 + 3), on a fresh
# pseudo-terminal; radiosim writes what it holds at the end into after.bin.
LC_ALL=C awk 'BEGIN { for (n = 0; n < 8192; n++) printf "%c", (n * 7 + 3) % 256 }' > "$work/radio.bin"
start_sim() { # radiosim options...
    stop_sim
    rm -f "$work/device" "$work/after.bin"
    "$bin/radiosim" --line-time --image "$work/radio.bin" --out "$work/after.bin" "$@" > "$work/device" &
    sim_pid=$!
    for _ in $(seq 50); do [ -s "$work/device" ] && break; sleep 0.1; done
    printf '[Setting]\nLanguage=0\nComPort=1\n[Ports]\nCOM1=%s\n' "$(head -n 1 "$work/device")" \
        > "$work/Settings.ini"
}

# One byte on the line is 10 bits (start, 8 data, stop).
byte_ms=$(awk 'BEGIN { printf "%.6f", 10 * 1000 / 38400 }')
# Read: request 4 bytes, answer 4 + 16. Write: request 4 + 16, answer 1; its
# verify pass is a read, and the tuning block is read once before the write.
read_line_ms=$(awk -v b="$byte_ms" 'BEGIN { printf "%.3f", 512 * 24 * b }')
write_line_ms=$(awk -v b="$byte_ms" 'BEGIN { printf "%.3f", (512 * 21 + 513 * 24) * b }')
timeout_ms=110 # the 30 ms pause and the 80 ms read time-out

# Runs tevcli; sets wall (s) and cpu (s).
timed() {
    local TIMEFORMAT='%R %U %S' times user sys
    times=$( { time "$bin/tevcli" --settings "$work/Settings.ini" "$@" 2>"$work/err" >/dev/null; } 2>&1 ) ||
        { echo "tevcli $* failed:" >&2; cat "$work/err" >&2; exit 1; }
    read -r wall user sys <<< "$times"
    cpu=$(awk -v u="$user" -v s="$sys" 'BEGIN { printf "%.3f", u + s }')
}
pacing_of() { grep -o 'Pacing: .*' "$work/err" | tail -n 1; }
exact() { # the file the radio or the read ended with equals the radio's image
    if cmp -s "$1" "$work/radio.bin"; then echo exact; else echo DIFFERS; fi
}
report() { # name reference_ms reference_name image_state
    awk -v n="$1" -v w="$wall" -v ref="$2" -v rn="$3" -v c="$cpu" -v st="$4" 'BEGIN {
        printf "%-22s wall %7.3f s  %s %7.3f s  ratio %.3f  cpu %.3f s (%.2f%%)  %s\n",
               n, w, rn, ref / 1000, w * 1000 / ref, c, c * 100 / w, st }'
}

declare -A took
for pacing in answer documented; do
    start_sim
    timed read --pacing "$pacing" -o "$work/read.dat"
    tail -c 8192 "$work/read.dat" > "$work/read.bin"
    took[read-$pacing]=$wall
    report "read $pacing" "$read_line_ms" "line" "$(exact "$work/read.bin"), $(pacing_of)"

    start_sim
    timed write --pacing "$pacing" "$work/read.dat"
    stop_sim
    took[write-$pacing]=$wall
    report "write+verify $pacing" "$write_line_ms" "line" "$(exact "$work/after.bin"), $(pacing_of)"
done

# The slow radio: answer-paced, against the documented time plus one time-out.
start_sim --min-gap 15
timed read --pacing answer -o "$work/slow.dat"
tail -c 8192 "$work/slow.dat" > "$work/slow.bin"
limit=$(awk -v d="${took[read-documented]}" -v t=$timeout_ms 'BEGIN { printf "%.3f", d * 1000 + t }')
report "read --min-gap 15" "$limit" "doc+t/o" "$(exact "$work/slow.bin"), $(pacing_of)"

start_sim --min-gap 15
timed write --pacing answer "$work/read.dat"
stop_sim
limit=$(awk -v d="${took[write-documented]}" -v t=$timeout_ms 'BEGIN { printf "%.3f", d * 1000 + t }')
report "write --min-gap 15" "$limit" "doc+t/o" "$(exact "$work/after.bin"), $(pacing_of)"

wait_bench="$bin/../tests/SerialWaitBenchmark"
if [ -x "$wait_bench" ]; then
    "$wait_bench"
else
    echo "no SerialWaitBenchmark in $bin/../tests: the silent-line wait is not measured" >&2
fi

# Several radios at once: four written together against one alone.
"$(dirname "$0")/fleet-benchmark.sh" "$bin" 4
