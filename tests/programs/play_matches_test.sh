#!/usr/bin/env bash
# `tools/play-matches` tabulates what the driver reports: a drawn match is a result, a match cut short is not.
set -euo pipefail
play_matches=$(dirname "$0")/../../tools/play-matches
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# A driver that plays nothing: it reports a fought match whose end the environment chooses.
cat >"$work/drive" <<'DRIVE'
#!/usr/bin/env python3
import json, os, sys
arguments = {key: value for key, value in zip(sys.argv, sys.argv[1:]) if key.startswith("--")}
winner = {"VezavidTerminal": "", "Suburb": "B"}.get(arguments["--map"], "A")
players = [{"name": f"p{i}", "team": "AB"[i % 2], "distance": 100, "shots": 5, "damage": 10, "kills": 1}
           for i in range(10)]
report = {"finished": os.environ["FINISHED"] == "1", "winner": winner, "errors_logged": 0, "players": players,
          "score_a": 3, "score_b": 3, "beacons_taken": 2, "simulated_seconds": 300}
open(arguments["--report"], "w").write(json.dumps(report))
DRIVE
chmod +x "$work/drive"

FINISHED=1 "$play_matches" --drive "$work/drive" --seeds 1 >"$work/table"
grep -q '^VezavidTerminal .* draw .* none$' "$work/table"
grep -q 'team A won 3, team B won 1, 1 drawn; 0 of 5 matches with faults' "$work/table"

if FINISHED=0 "$play_matches" --drive "$work/drive" --seeds 1 >"$work/table"; then
    exit 1
fi
grep -q '^VezavidTerminal .*unfinished' "$work/table"
grep -q '^Suburb .*unfinished' "$work/table"
