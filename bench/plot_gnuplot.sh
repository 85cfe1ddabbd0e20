#!/bin/sh
# A week's figure beside gnuplot's on the same file: a week of a reading a
# second (604,800 rows, an hour's outage and a miss in a thousand), drawn
# by tes2730-probe --plot and by gnuplot to SVG, each on one core: the time
# (hyperfine, 5 runs), the peak resident memory (GNU time) and the SVG's
# size. gnuplot as the comparison was asked, "plot 'log.csv' using 1:6
# with lines" (which reads the ISO time as the year alone), and with the
# time read as a time, as a user would give it.
set -eu
cd "$(dirname "$0")/.."
for tool in gnuplot hyperfine /usr/bin/time; do
  command -v "$tool" >/dev/null || {
    echo "needs $tool (Debian's gnuplot-nox, hyperfine, time)" >&2
    exit 1
  }
done
cmake --preset linux >/dev/null
cmake --build --preset linux -j "$(nproc 2>/dev/null || echo 2)" \
  --target tes2730-probe >/dev/null

scratch=$(mktemp -d /tmp/tes2730-plot-gnuplot-XXXXXX)
trap 'rm -rf "$scratch"' EXIT
log=$scratch/log.csv
python3 - "$log" <<'PY'
import sys
from datetime import datetime, timedelta
start = datetime(2026, 12, 21)
with open(sys.argv[1], "w", newline="") as log:
    log.write("time,port,reply,range_code,range,value,unit,status\r\n")
    for i in range(7 * 86400):
        t = (start + timedelta(seconds=i)).strftime("%Y-%m-%dT%H:%M:%S.000+01:00")
        if 200000 <= i < 203600 or i % 1000 == 7:
            log.write(t + ",com1:,,,,,,no_reply\r\n")
        else:
            log.write('%s,com1:,00 01 13 CB 00,1,"DC voltage, 2 V range",%.3f,V,ok\r\n'
                      % (t, 1.2 + 0.3 * (i % 7200) / 7200))
PY
echo "log: $(wc -l <"$log") lines, $(wc -c <"$log") bytes"

probe="taskset -c 0 build/linux/tes2730-probe --plot $log -o $scratch/probe.svg"
asked="taskset -c 0 gnuplot -e \"set terminal svg; set output '$scratch/asked.svg'; \
set datafile separator ','; plot '$log' using 1:6 with lines\""
timed="taskset -c 0 gnuplot -e \"set terminal svg; set output '$scratch/timed.svg'; \
set datafile separator ','; set xdata time; set timefmt '%Y-%m-%dT%H:%M:%S'; \
plot '$log' using 1:6 with lines\""
hyperfine --warmup 1 --runs 5 --export-markdown "$scratch/times.md" \
  -n probe "$probe" -n "gnuplot as asked" "$asked" -n "gnuplot, time read" "$timed" \
  >/dev/null 2>&1
cat "$scratch/times.md"
for run in probe asked timed; do
  case $run in
    probe) command=$probe ;;
    asked) command=$asked ;;
    timed) command=$timed ;;
  esac
  sh -c "/usr/bin/time -f %M -o $scratch/$run.rss $command" >/dev/null 2>&1
  echo "$run: peak $(tail -1 "$scratch/$run.rss") kB resident," \
    "SVG $(wc -c <"$scratch/$run.svg") bytes"
done
