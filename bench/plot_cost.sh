#!/bin/sh
# The reading log's figure against its budget: a million rows a second on
# one core and a figure under 1 MB, whatever the log's length. The library
# alone (bench/plot_cost.cpp, a million rows in each form, in memory), then
# the whole command on a generated file of a million rows (hyperfine).
set -eu
cd "$(dirname "$0")/.."
cmake --preset linux >/dev/null
cmake --build --preset linux -j "$(nproc 2>/dev/null || echo 2)" \
  --target plot_cost tes2730-probe >/dev/null

taskset -c 0 build/linux/bench/plot_cost 1000000

scratch=$(mktemp -d /tmp/tes2730-plot-cost-XXXXXX)
trap 'rm -rf "$scratch"' EXIT
python3 - "$scratch/week.csv" <<'PY'
import sys
from datetime import datetime, timedelta
start = datetime(2026, 12, 21)
with open(sys.argv[1], "w", newline="") as log:
    log.write("time,port,reply,range_code,range,value,unit,status\r\n")
    for i in range(1000000):
        t = (start + timedelta(milliseconds=50 * i)).strftime("%Y-%m-%dT%H:%M:%S.%f")[:23]
        log.write('%s+01:00,com1:,00 01 13 CB 00,1,"DC voltage, 2 V range",%.3f,V,ok\r\n'
                  % (t, 1 + (i % 1000) / 1000))
PY
if command -v hyperfine >/dev/null; then
  hyperfine --warmup 1 --runs 5 \
    "taskset -c 0 build/linux/tes2730-probe --plot $scratch/week.csv -o $scratch/week.svg"
else
  time taskset -c 0 build/linux/tes2730-probe --plot "$scratch/week.csv" -o "$scratch/week.svg"
fi
echo "figure: $(wc -c <"$scratch/week.svg") bytes"
