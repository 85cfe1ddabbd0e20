#!/bin/sh
# What the virtual meter's --replay costs on a large reading log: the time
# it takes to read the log through before it starts, and its peak memory
# (VmHWM), which stays the same whatever the log's size. ROWS rows (default
# 12 million, some 960 MB), generated in a scratch folder.
set -eu
cd "$(dirname "$0")/.."
rows=${1:-12000000}
cmake --preset linux >/dev/null
cmake --build --preset linux -j "$(nproc 2>/dev/null || echo 2)" \
  --target tes2730-sim >/dev/null

scratch=$(mktemp -d /tmp/tes2730-replay-cost-XXXXXX)
trap 'rm -rf "$scratch"' EXIT
python3 - "$scratch/log.csv" "$rows" <<'PY'
import sys
row = (b"2026-12-22T17:05:03.123+01:00,com1:,00 01 13 CB 00,1,"
       b"\"DC voltage, 2 V range\",1.234,V,ok\r\n")
rows = int(sys.argv[2])
with open(sys.argv[1], "wb") as log:
    log.write(b"time,port,reply,range_code,range,value,unit,status\r\n")
    for _ in range(rows // 10000):
        log.write(row * 10000)
    log.write(row * (rows % 10000))
PY
echo "log: $rows rows, $(wc -c <"$scratch/log.csv") bytes"
python3 - build/linux/tes2730-sim "$scratch/log.csv" <<'PY'
import subprocess, sys, time
start = time.monotonic()
meter = subprocess.Popen([sys.argv[1], "--replay", sys.argv[2]],
                         stdin=subprocess.PIPE, stdout=subprocess.PIPE)
meter.stdout.readline()  # the terminal's path: the log has been read through
read = time.monotonic() - start
with open("/proc/%d/status" % meter.pid) as status:
    peak = next(line for line in status if line.startswith("VmHWM:")).split()[1]
meter.terminate()
meter.wait()
print("read through in %.2f s, peak memory %s kB" % (read, peak))
PY
