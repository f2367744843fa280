#!/usr/bin/env bash
# The stroke latency benchmark's stroke through the real desktop: the program
# runs on GTK under Xvfb with openbox, and a pen made of XTest events (the
# same requests xdotool sends) presses in the middle of the painting and
# drags right for 1000 window pixels (the painting as it starts, fitted to the
# window, is wider than that) at 1000 pixels a second, one event every 5 ms
# (200 Hz), with the program's brush as it starts. For each event: the
# time from its sending to the first change of the window's contents after it
# (the headless benchmark's latency) and to the first change that reaches its
# position (what the eye sees), p50, p99 and max, in ms.
#
# Usage: bench/xvfb/stroke_latency_xvfb.sh BUILD_DIR
# (a build folder holding the pictova program and its compiled resources).
# Not part of ./test: it times a real desktop.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)

if [[ "${1:-}" == --inside ]]; then
    build=$2 work=$3
    export HOME="$work" XDG_CONFIG_HOME="$work/config" XDG_DATA_HOME="$work/data"
    openbox >/dev/null 2>&1 &
    "$build/pictova" >"$work/program.log" 2>&1 &
    program=$!
    trap 'kill "$program" 2>/dev/null || true' EXIT
    window=$(xdotool search --sync --onlyvisible --pid "$program" | head -1)
    xdotool windowsize --sync "$window" 2400 1400 windowmove --sync "$window" 0 0 windowactivate --sync "$window"
    sleep 2
    eval "$(xdotool getwindowgeometry --shell "$window")"
    # The probe's coordinates are the screen's; the window's changes are its own.
    "$work/pen_probe" "$window" $((X + WIDTH / 2 - 500)) $((Y + HEIGHT / 2)) 1000 5 5000 >"$work/probe.txt"
    [[ -n "${KEEP_PROBE:-}" ]] && cp "$work/probe.txt" "$KEEP_PROBE"
    python3 - "$work/probe.txt" "$X" <<'PY'
import bisect, sys
events, drawn = [], []
for line in open(sys.argv[1]):
    f = line.split()
    if f[0] == "event":
        events.append((int(f[2]), int(f[3]) - int(sys.argv[2])))
    elif f[0] == "drawn":
        drawn.append((int(f[1]), int(f[2]), int(f[3])))
times = [d[0] for d in drawn]
def pct(v, p):
    v = sorted(v)
    return v[min(len(v) - 1, max(0, int(-(-p * len(v) // 1)) - 1))] / 1000 if v else float("nan")
nxt, reach = [], []
for t, x in events:
    i = bisect.bisect_right(times, t)
    if i < len(drawn):
        nxt.append(drawn[i][0] - t)
    for d in drawn[i:]:
        if d[2] >= x:
            reach.append(d[0] - t)
            break
print(f"events {len(events)} window changes {len(drawn)}")
for name, v in (("next change", nxt), ("change reaching the event", reach)):
    print(f"{name}: n={len(v)} p50={pct(v, 0.5):.2f} ms p99={pct(v, 0.99):.2f} ms max={pct(v, 1.0):.2f} ms")
PY
    exit 0
fi

build=$(cd "${1:?usage: $0 BUILD_DIR}" && pwd)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cc -O2 -o "$work/pen_probe" "$here/pen_probe.c" -lX11 -lXtst -lXdamage
xvfb-run -a -s "-screen 0 2560x1440x24" "$here/stroke_latency_xvfb.sh" --inside "$build" "$work"
