#!/usr/bin/env bash
# Times Pictova's start: from the exec of the Release program to the first
# frame that shows the new painting, on a virtual desktop (Xvfb with
# openbox) and off screen (the headless backend), so that the desktop's
# share can be told from ours.
#
#   bench/startup.sh [RUNS]        (5 runs by default)
#
# The program prints its start-up stages when PICTOVA_STARTUP_TRACE is set;
# this script notes the exec time on the same clock, stops the program once
# the painting is on screen and prints, per stage, the median and the
# fastest time after exec over the runs, and the page faults (first touches
# of memory) since exec. Each desktop run gets a display of its own, as
# `xvfb-run ./run` does: GTK keeps what it learnt of a display on the
# display, so later programs on it start faster than the first. Preferences
# live in a scratch folder for the measurement: the first run is a first
# launch, the others read what the first wrote.
set -euo pipefail
cd "$(dirname "$0")/.."

for need in openbox xvfb-run xprop perl; do
  command -v "$need" > /dev/null || { echo "bench/startup.sh needs $need" >&2; exit 1; }
done
perl -MTime::HiRes -e 1 2> /dev/null || { echo "bench/startup.sh needs perl's Time::HiRes" >&2; exit 1; }

# Runs the program once; its stages go to $1 as "stage microseconds-after-exec
# page-faults-after-exec", the processor time it took to $1.cpu.
run_once() {
  local out="$1" log="$1.stderr" pid
  : > "$log"
  perl -MTime::HiRes=clock_gettime,CLOCK_MONOTONIC -e \
    'open my $s, "<", "/proc/self/stat"; my @f = split " ", <$s>;
     printf STDERR "pictova-startup exec %d %d\n", clock_gettime(CLOCK_MONOTONIC) * 1e6, $f[9]; exec @ARGV or die' \
    build/release/pictova 2> "$log" > /dev/null &
  pid=$!
  for _ in $(seq 1 300); do
    grep -q "pictova-startup painting-frame" "$log" && break
    kill -0 "$pid" 2> /dev/null || break
    sleep 0.05
  done
  # The processor time the start took, all threads together, in clock ticks.
  awk '{ print $14 + $15 }' "/proc/$pid/stat" > "$out.cpu" 2> /dev/null || echo 0 > "$out.cpu"
  kill "$pid" 2> /dev/null || true
  wait "$pid" 2> /dev/null || true
  if ! grep -q "pictova-startup painting-frame" "$log"; then
    echo "no painted frame within 15 s; the program said:" >&2
    cat "$log" >&2
    exit 1
  fi
  awk '$1 == "pictova-startup" { if (!t0) { t0 = $3; f0 = $4 } printf "%s %d %d\n", $2, $3 - t0, $4 - f0 }' "$log" > "$out"
}

# Inside xvfb-run: the window manager first, then one run.
if [ "${1:-}" = "--on-display" ]; then
  openbox > /dev/null 2>&1 &
  wm=$!
  for _ in $(seq 1 100); do
    xprop -root _NET_SUPPORTING_WM_CHECK 2> /dev/null | grep -q "window id" && break
    sleep 0.05
  done
  run_once "$2"
  kill "$wm" 2> /dev/null || true
  exit 0
fi

RUNS="${1:-5}"
export CCACHE_BASEDIR="${CCACHE_BASEDIR:-$PWD}" CCACHE_NOHASHDIR="${CCACHE_NOHASHDIR:-1}"
cmake -S . -B build/release -G Ninja -DCMAKE_BUILD_TYPE=Release -DPICTOVA_TESTS=OFF > /dev/null
cmake --build build/release --target pictova > /dev/null

WORK="$(mktemp -d)"
trap 'rm -rf "$WORK"' EXIT
export XDG_CONFIG_HOME="$WORK/config" XDG_DATA_HOME="$WORK/data" PICTOVA_STARTUP_TRACE=1

# Median and fastest of each stage, in the order the stages came, and the
# median of the page faults since exec.
report() {
  local title="$1"; shift
  echo "$title (ms after exec, over $RUNS runs)"
  printf "  %-20s %9s %9s %9s\n" stage median fastest faults
  awk '
    function median(a, m,    i, j, t) {
      for (i = 1; i <= m; i++) for (j = i + 1; j <= m; j++) if (a[j] < a[i]) { t = a[i]; a[i] = a[j]; a[j] = t }
      return (m % 2) ? a[(m + 1) / 2] : (a[m / 2] + a[m / 2 + 1]) / 2
    }
    FNR == 1 { run++ }
    { if (!($1 in seen)) { seen[$1] = 1; order[++n] = $1 } times[$1, run] = $2 / 1000; faults[$1, run] = $3 }
    END {
      for (i = 1; i <= n; i++) {
        s = order[i]; m = 0
        for (r = 1; r <= run; r++) if ((s, r) in times) { m++; v[m] = times[s, r]; f[m] = faults[s, r] }
        med = median(v, m)
        printf "  %-20s %9.1f %9.1f %9d\n", s, med, v[1], median(f, m)
      }
    }' "$@"
  printf "  painting-frame of each run:"
  for f in "$@"; do awk '$1 == "painting-frame" { printf " %.0f", $2 / 1000 }' "$f"; done
  echo " ms"
  printf "  processor time of each run:"
  for f in "$@"; do awk -v hz="$(getconf CLK_TCK)" '{ printf " %.0f", $1 * 1000 / hz }' "$f.cpu"; done
  echo " ms (user + system, all threads)"
}

files=()
for i in $(seq 1 "$RUNS"); do
  xvfb-run -a -s "-screen 0 1280x1024x24" "$0" --on-display "$WORK/gtk.$i"
  files+=("$WORK/gtk.$i")
done
report "desktop (gtk, a fresh Xvfb with openbox each run)" "${files[@]}"

export PICTOVA_BACKEND=headless
files=()
for i in $(seq 1 "$RUNS"); do
  run_once "$WORK/headless.$i"
  files+=("$WORK/headless.$i")
done
report "headless" "${files[@]}"
