#!/bin/sh
# Instructions per answered reading (tes2730 ead 3 on 199.9 degC, the Kelvin
# channel whose sum and product need the extended precision) and per round
# of the extended type's formulas (bench/extended_cost.cpp), for x86-64
# (callgrind) and for arm64 and armhf (qemu-user run one instruction per
# block, each block traced, the trace lines counted). A round is worked
# 1000 times and once; the difference over 999 is one round.
set -eu
cd "$(dirname "$0")/.."
for preset in linux arm64 armhf; do
  cmake --preset "$preset" >/dev/null
  cmake --build --preset "$preset" -j "$(nproc 2>/dev/null || echo 2)" \
    --target tes2730 tes2730-sim extended_cost >/dev/null
done

link=$(mktemp -u /tmp/tes2730-extended-cost-XXXXXX)
build/linux/tes2730-sim --link "$link" --range 0x42 --display 199.9 >/dev/null &
meter_pid=$!
trap 'kill "$meter_pid" 2>/dev/null || true; wait "$meter_pid" 2>/dev/null || true' EXIT
while [ ! -L "$link" ]; do sleep 0.05; done

# instructions ARCH PROGRAM ARGS...: the guest's instructions in one run
instructions_x86() {
  COM1=$link valgrind --tool=callgrind --callgrind-out-file=/dev/null "$@" 2>&1 >/dev/null |
    sed -n 's/.*Collected : //p'
}
instructions_arm() {
  arch=$1
  shift
  case $arch in
    arm64) emulator="qemu-aarch64-static -L /usr/aarch64-linux-gnu" ;;
    armhf) emulator="qemu-arm-static -L /usr/arm-linux-gnueabihf" ;;
  esac
  COM1=$link $emulator -singlestep -d exec,nochain "$@" 2>&1 >/dev/null | grep -c '^Trace'
}
count() {
  if [ "$1" = x86-64 ]; then shift; instructions_x86 "$@"; else instructions_arm "$@"; fi
}
round() {  # ARCH BUILD KIND: instructions of one round of the formulas
  many=$(count "$1" "$2/bench/extended_cost" "$3" 1000)
  one=$(count "$1" "$2/bench/extended_cost" "$3" 1)
  echo $(((many - one) / 999))
}

printf '%-8s %-28s %12s %14s %16s\n' "" "extended type" "per round" "answered" "round / reading"
for arch in x86-64 arm64 armhf; do
  case $arch in
    x86-64) build=build/linux; kinds="build integer" ;;
    *) build=build/$arch; kinds=integer ;;
  esac
  case $arch in
    x86-64) answer=$(COM1=$link "$build/tes2730" ead 3) ;;
    arm64) answer=$(COM1=$link qemu-aarch64-static -L /usr/aarch64-linux-gnu "$build/tes2730" ead 3) ;;
    armhf) answer=$(COM1=$link qemu-arm-static -L /usr/arm-linux-gnueabihf "$build/tes2730" ead 3) ;;
  esac
  # The counted run must be an answered one, not a wait for the deadline.
  [ "$answer" = "$(printf '37499\r')" ] || { echo "$arch: ead 3 answered '$answer'" >&2; exit 1; }
  reading=$(count "$arch" "$build/tes2730" ead 3)
  for kind in $kinds; do
    per_round=$(round "$arch" "$build" "$kind")
    case $arch/$kind in
      x86-64/build) name="x87 long double" ;;
      *) name="integer arithmetic" ;;
    esac
    printf '%-8s %-28s %12s %14s %15s%%\n' "$arch" "$name" "$per_round" "$reading" \
      "$(python3 -c "import sys; print('%.2f' % (100 * int(sys.argv[1]) / int(sys.argv[2])))" \
        "$per_round" "$reading")"
  done
done
echo "A round is 7 formulas (3 roundings to an integer, 4 to double, 2 sums, 4 products,"
echo "2 quotients); an answered reading works 1 to 3 of them."
