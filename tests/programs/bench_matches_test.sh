#!/usr/bin/env bash
# `tools/bench-matches` times only matches that have everything in play, and says what was left out.
set -euo pipefail
bench_matches=$(dirname "$0")/../../tools/bench-matches
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# A driver that plays nothing. The robot dropped first deploys its item, unless LAZY names it; the bots bring the
# roster but for MISSING; the boss map's events happen unless QUIET is set.
cat >"$work/drive" <<'DRIVE'
#!/usr/bin/env python3
import json, os, sys
from pathlib import Path
arguments = {key: value for key, value in zip(sys.argv, sys.argv[1:]) if key.startswith("--")}
roster = [path.stem for path in (Path(os.environ["ROOT"]) / "content/Tables/Robots").glob("*.yaml")]
robots = {robot: {"spawns": int(robot != os.environ.get("MISSING")), "abilities_used": 1} for robot in roster}
players = [{"local": i == 0, "items_deployed": int(i == 0 and arguments["--robot"] != os.environ.get("LAZY"))}
           for i in range(10)]
quiet = arguments["--map"] != "VezavidFoundry" or "QUIET" in os.environ
report = {"finished": True, "errors_logged": 0, "players": players, "robots": robots,
          "frame_ms_mean": 0.5, "frame_ms_p99": 1.2, "frame_ms_max": 4.0, "peak_rss_mb": 70,
          "frame_cpu_ms_mean": 0.4, "frame_cpu_ms_p99": 1.0, "room_cpu_ms_mean": 0.3,
          "events": {"boss_activations": int(not quiet), "objects_destroyed": int(not quiet), "damage_zones": 3}}
open(arguments["--report"], "w").write(json.dumps(report))
DRIVE
chmod +x "$work/drive"
export ROOT=$(dirname "$0")/../..

"$bench_matches" --drive "$work/drive" >"$work/table"
grep -q '^VezavidFoundry: mean 0.50 ms (budget 0.6), 99th percentile 1.20 ms (1.5), peak 70 MB (80); processor 0.40 ms, 99th percentile 1.00 ms; the room.s thread beside it 0.30 ms$' "$work/table"
[ "$(grep -c '^tdm ' "$work/table")" -eq 3 ]
grep -qE '^load of the machine [0-9.]+ before, [0-9.]+ after, on [0-9]+ threads$' "$work/table"

for fault in "MISSING=hank:never dropped: hank" "LAZY=Medic:no healing station was deployed" \
    "QUIET=1:the boss never came into play"; do
    if env "${fault%%:*}" "$bench_matches" --drive "$work/drive" >"$work/table"; then
        echo "should have failed: ${fault%%:*}"
        exit 1
    fi
    grep -q "${fault#*:}" "$work/table"
done
