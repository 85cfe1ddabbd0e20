#!/bin/sh
# Prints the driver's performance figures, measured in this one run, for the
# Linux build and the Windows build under Wine, each beside its goal, and at
# the end the goals this run missed:
#  - median wall time of one answered reading, against a minimal C program
#    doing the same open, write and read (goal: ratio at most 1.05), and
#    against the same program doing the driver's open, close and reopen;
#  - wall and CPU time of one reading from a silent meter (goal: CPU below
#    1% of the wait, the wait 1000 to 1020 ms);
#  - peak resident memory of the Linux program (goal: under 2 MB);
#  - tes2730.exe under Wine against a trivial console program under Wine
#    (goal: ratio at most 1.1).
set -eu
cd "$(dirname "$0")/.."
root=$(pwd)
[ -x build/linux/tes2730 ] && [ -f build/windows/tes2730.exe ] || scripts/build
eval "$(scripts/wine-prefix)"
out=build/bench
mkdir -p "$out"
cc -O2 -o "$out/minimal_exchange" bench/minimal_exchange.c
i686-w64-mingw32-gcc-posix -O2 -s -static -o "$out/trivial_console.exe" bench/trivial_console.c

link=$(mktemp -u /tmp/tes2730-bench-XXXXXX)
meter_pid=
stop_meter() {
  if [ -n "$meter_pid" ]; then kill "$meter_pid" 2>/dev/null || true; wait "$meter_pid" 2>/dev/null || true; fi
  meter_pid=
}
trap 'stop_meter; rm -f build/windows/wine-com1; wineserver -k >/dev/null 2>&1 || true' EXIT
meter() {
  stop_meter
  build/linux/tes2730-sim --link "$link" "$@" >/dev/null &
  meter_pid=$!
  while [ ! -L "$link" ]; do sleep 0.05; done
  ln -sfn "$(readlink "$link")" build/windows/wine-com1
}

# median seconds of a command, from hyperfine's JSON
median() {
  name=$1; shift
  hyperfine -N --warmup 5 --runs "$RUNS" --export-json "$out/$name.json" "$@" >/dev/null 2>&1
  python3 -c "import json,sys; print(json.load(open(sys.argv[1]))['results'][0]['median'])" "$out/$name.json"
}
ms() { python3 -c "import sys; print('%.1f ms' % (float(sys.argv[1]) * 1000))" "$1"; }

# check NAME CONDITION: sets verdict to "met" or "MISSED" by the condition,
# a Python comparison of figures such as "1.03 <= 1.05", and keeps the names
# of the goals missed.
missed=
check() {
  if python3 -c "import sys; sys.exit(0 if ($2) else 1)"; then
    verdict=met
  else
    verdict=MISSED
    missed="$missed
  - $1"
  fi
}

RUNS=${RUNS:-300}
echo "tes2730 benchmarks ($(date -u +%Y-%m-%d), $(nproc) cores, $RUNS runs each)"

meter --range 1 --display 1.234
read -r linux minimal linux_ratio <<EOT
$(COM1=$link python3 bench/compare.py "$RUNS" build/linux/tes2730 ea 0 -- "$out/minimal_exchange")
EOT
windows=$(median windows_exchange "wine build/windows/tes2730.exe ea 0")
echo
echo "Answered reading, median wall time (the two Linux programs run alternately):"
echo "  Linux tes2730 ea 0:             $(ms "$linux")"
echo "  minimal C open/write/read:      $(ms "$minimal")"
check "answered reading on Linux at most 1.05 x the minimal exchange" "$linux_ratio <= 1.05"
echo "  ratio:                          $linux_ratio   (goal: at most 1.05; $verdict)"
read -r _ reopen reopen_ratio <<EOT
$(COM1=$link python3 bench/compare.py "$RUNS" build/linux/tes2730 ea 0 -- "$out/minimal_exchange" reopen)
EOT
echo "  minimal C, open/close then open: $(ms "$reopen")   (the driver's open sequence)"
echo "  ratio to it:                    $reopen_ratio   (no goal: what the driver adds to that sequence)"
# Instruction counts are exact and repeatable where wall times drift.
instructions() {
  COM1=$link valgrind --tool=callgrind --callgrind-out-file=/dev/null "$@" 2>&1 >/dev/null |
    sed -n 's/.*Collected : //p'
}
driver_ir=$(instructions build/linux/tes2730 ea 0)
minimal_ir=$(instructions "$out/minimal_exchange")
echo "  instructions, tes2730 ea 0:     $driver_ir   (callgrind, dynamic loader included)"
echo "  instructions, minimal C:        $minimal_ir   (ratio $(python3 -c "import sys; print('%.2f' % (int(sys.argv[1]) / int(sys.argv[2])))" "$driver_ir" "$minimal_ir"); no goal)"
echo "  tes2730.exe ea 0 under Wine:    $(ms "$windows")   (no goal of its own)"

COM1=$link /usr/bin/time -f '%M' -o "$out/rss.txt" build/linux/tes2730 ea 0 >/dev/null
rss=$(cat "$out/rss.txt")
check "Linux peak resident memory under 2048 KiB" "$rss < 2048"
echo "  Linux peak resident memory:     $rss KiB   (goal: under 2048 KiB; $verdict)"

# The receive's wait is timed from the meter's receipt of the request to the
# run's exit, silent meter minus answering meter (the run's tail); its CPU is
# what a silent meter adds to an answered reading, median of 11 runs each.
eleven() { COM1=$link python3 bench/measure.py 11 "$@"; }
echo
echo "Silent meter, the receive's own wait and CPU time (silent minus answered reading):"
for build in linux windows; do
  if [ "$build" = linux ]; then
    set -- build/linux/tes2730 ea 0
  else
    set -- wine build/windows/tes2730.exe ea 0
  fi
  meter --range 1 --display 1.234
  read -r wall0 cpu0 <<EOT
$(eleven "$@")
EOT
  meter --silent
  read -r wall1 cpu1 <<EOT
$(eleven "$@")
EOT
  stop_meter
  tail_ms=$(WINE_COM1=build/windows/wine-com1 python3 bench/receive_wait.py 11 --range 1 --display 1.234 -- "$@")
  silent_ms=$(WINE_COM1=build/windows/wine-com1 python3 bench/receive_wait.py 11 --silent -- "$@")
  read -r wait_ms share <<EOT
$(python3 -c "import sys; t, s, c0, c1 = map(float, sys.argv[1:]); wait = s - t; print('%.0f %.4f' % (wait, (c1 - c0) / (wait / 1000)))" "$tail_ms" "$silent_ms" "$cpu0" "$cpu1")
EOT
  echo "  $build: whole run $wall1 s wall, $cpu1 s CPU"
  check "$build: receive wait 1000 to 1020 ms" "1000 <= $wait_ms <= 1020"
  echo "    receive wait:     $wait_ms ms   (goal: 1000 to 1020 ms; $verdict)"
  check "$build: receive CPU below 1% of its wait" "$share < 0.01"
  echo "    receive CPU/wall: $share   (goal: below 0.01; $verdict)"
  case $share in
    -*) echo "      (negative: the silent runs took less CPU than the answered ones; the receive's share is within the noise)" ;;
  esac
done
stop_meter

# Nothing behind COM1 now: the figures are the programs' own start-up.
rm -f build/windows/wine-com1
echo
echo "Start-up under Wine (no device behind COM1), median wall time, run alternately:"
read -r driver trivial startup_ratio <<EOT
$(python3 bench/compare.py "$RUNS" wine build/windows/tes2730.exe titre -- wine "$out/trivial_console.exe")
EOT
echo "  tes2730.exe titre:              $(ms "$driver")"
echo "  trivial console program:        $(ms "$trivial")"
check "start-up under Wine at most 1.1 x a trivial console program" "$startup_ratio <= 1.1"
echo "  ratio:                          $startup_ratio   (goal: at most 1.1; $verdict)"

echo
if [ -z "$missed" ]; then
  echo "Goals missed: none"
else
  echo "Goals missed:$missed"
fi
