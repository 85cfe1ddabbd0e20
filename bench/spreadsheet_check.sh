#!/bin/sh
# Prints what the spreadsheet check costs scripts/test on a 2-core machine:
# the median wall time of the LibreOffice end-to-end suite for each build,
# and of one headless soffice conversion on its own, each over 3 runs, all
# pinned to two cores.
set -eu
cd "$(dirname "$0")/.."
command -v soffice >/dev/null || { echo "bench: no soffice (libreoffice-calc-nogui)" >&2; exit 1; }
[ -x build/linux/tes2730-probe ] && [ -f build/windows/tes2730-probe.exe ] || scripts/build
eval "$(scripts/wine-prefix)"
scratch=$(mktemp -d /tmp/tes2730-bench-sheet-XXXXXX)
trap 'rm -rf "$scratch"; wineserver -k >/dev/null 2>&1 || true' EXIT

# The median of three wall times of the command, in seconds; the bench
# stops when a run fails.
median3() {
  python3 - "$@" <<'PY'
import statistics, subprocess, sys, time
times = []
for _ in range(3):
    start = time.monotonic()
    if subprocess.run(sys.argv[1:], stdout=subprocess.DEVNULL,
                      stderr=subprocess.DEVNULL).returncode != 0:
        sys.exit("bench: failed: " + " ".join(sys.argv[1:]))
    times.append(time.monotonic() - start)
print("%.2f" % statistics.median(times))
PY
}

for target in linux windows; do
  median=$(cd tests/e2e && median3 taskset -c 0,1 env TES2730_TARGET=$target \
    python3 -m unittest test_spreadsheet)
  echo "spreadsheet suite, $target build (4 short watches, 2 conversions): $median s"
done

printf '\xef\xbb\xbftime;value\r\n2026-12-24 09:15:03,276;-20,5\r\n' >"$scratch/log.csv"
median=$(median3 taskset -c 0,1 env LC_ALL=fr_FR.UTF-8 HOME="$scratch" soffice \
  "-env:UserInstallation=file://$scratch/profile" --headless \
  --infilter=CSV:59,34,,1,,1036 --convert-to fods --outdir "$scratch" "$scratch/log.csv")
echo "one soffice conversion: $median s"
