#!/bin/sh
# What the driver's record of the host's readings costs an answered reading
# of the Linux build, measured in this one run:
#  - with TES2730_LOG unset, against the minimal C exchange (the goal of
#    bench/bench.sh: ratio at most 1.05);
#  - with it set to a log on this checkout's disk, against the same run
#    with it unset (both started through env(1), so that both pay its
#    start): what the row costs, its reach to the disk (fsync) included;
#  - the same for a log on a memory file system (/dev/shm), where the
#    reach to the disk costs nothing: what building and appending the row
#    cost alone.
# The programs run alternately (bench/compare.py), RUNS times each.
set -eu
cd "$(dirname "$0")/.."
[ -x build/linux/tes2730 ] || scripts/build
out=build/bench
mkdir -p "$out"
cc -O2 -o "$out/minimal_exchange" bench/minimal_exchange.c

link=$(mktemp -u /tmp/tes2730-bench-XXXXXX)
disk_log=$(pwd)/$out/driver-log.csv
memory_log=
if [ -d /dev/shm ] && [ -w /dev/shm ]; then
  memory_log=$(mktemp -u /dev/shm/tes2730-bench-XXXXXX.csv)
fi
build/linux/tes2730-sim --link "$link" --range 1 --display 1.234 >/dev/null &
meter_pid=$!
trap 'kill "$meter_pid" 2>/dev/null || true; wait "$meter_pid" 2>/dev/null || true;
      rm -f "$disk_log" ${memory_log:+"$memory_log"}' EXIT
while [ ! -L "$link" ]; do sleep 0.05; done
rm -f "$disk_log"

RUNS=${RUNS:-300}
ms() { python3 -c "import sys; print('%.2f ms' % (float(sys.argv[1]) * 1000))" "$1"; }
echo "tes2730 record of the host's readings ($(date -u +%Y-%m-%d), $(nproc) cores, $RUNS runs each)"

read -r unset minimal ratio <<EOT
$(COM1=$link python3 bench/compare.py "$RUNS" build/linux/tes2730 ea 0 -- "$out/minimal_exchange")
EOT
verdict=met
python3 -c "import sys; sys.exit(0 if $ratio <= 1.05 else 1)" || verdict=MISSED
echo "TES2730_LOG unset, tes2730 ea 0:   $(ms "$unset")"
echo "minimal C open/write/read:         $(ms "$minimal")"
echo "  ratio:                           $ratio   (goal: at most 1.05; $verdict)"

row_cost() {
  read -r with without ratio <<EOT
$(COM1=$link python3 bench/compare.py "$RUNS" env TES2730_LOG="$1" build/linux/tes2730 ea 0 \
    -- env TES2730_LOG= build/linux/tes2730 ea 0)
EOT
  echo "$2"
  echo "  with the row:                    $(ms "$with")"
  echo "  without:                         $(ms "$without")"
  echo "  the row's cost:                  $(python3 -c "import sys; print('%.2f ms' % ((float(sys.argv[1]) - float(sys.argv[2])) * 1000))" "$with" "$without"), ratio $ratio"
}
row_cost "$disk_log" "TES2730_LOG set, log on this checkout's disk ($(df -T "$out" | awk 'NR==2 {print $2}')):"
if [ -n "$memory_log" ]; then
  row_cost "$memory_log" "TES2730_LOG set, log in /dev/shm (no reach to a disk):"
fi
rows=$(($(wc -l < "$disk_log") - 1))
echo "rows written to the disk's log:    $rows"
