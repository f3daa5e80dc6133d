#!/usr/bin/env bash
# `tools/walk-lobby` tabulates what the driver reports: a walk that logs an error fails, and so does a screen that no
# walk opened, while one that a single walk opened is covered.
set -euo pipefail
walk_lobby=$(dirname "$0")/../../tools/walk-lobby
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# A driver that walks nowhere: each player misses the screens the environment names, and the veteran logs ERRORS.
cat >"$work/drive" <<'DRIVE'
#!/usr/bin/env python3
import json, os, sys
arguments = {key: value for key, value in zip(sys.argv, sys.argv[1:]) if key.startswith("--")}
player = arguments["--player"]
errors = int(os.environ["ERRORS"]) if player == "veteran" else 0
report = {"screens": {"UI/A": 1}, "commands": {"BuyCommand": {"successes": 3, "failures": 1}},
          "clicks": int(arguments["--clicks"]), "battles": 2, "errors_logged": errors, "stuck": 0, "faults": [],
          "ended": "after its clicks", "unopened": os.environ[player.upper()].split()}
open(arguments["--report"], "w").write(json.dumps(report))
if errors:
    print("lumo-drive: the first error: a pointer event: no asset", file=sys.stderr)
sys.exit(1 if errors else 0)
DRIVE
chmod +x "$work/drive"

export FRESH="UI/B UI/C" VETERAN="UI/C" EXPIRED="UI/B UI/C" RETURNING="UI/C UI/D"
ERRORS=0 "$walk_lobby" --drive "$work/drive" --clicks 10 >"$work/table" && exit 1
grep -q '^veteran .* 10 .* 2 .* 4 .* 1 .* 0  none$' "$work/table"
grep -q '0 of 8 walks with faults; 1 of the lobby.s screens opened by none' "$work/table"
grep -q '^  UI/C$' "$work/table"

export VETERAN="UI/B"
ERRORS=0 "$walk_lobby" --drive "$work/drive" --clicks 10 >"$work/table"
grep -q '0 of 8 walks with faults; 0 of the lobby.s screens' "$work/table"
ERRORS=2 "$walk_lobby" --drive "$work/drive" --clicks 10 --players veteran >"$work/table" && exit 1
grep -q '^veteran .*2 errors: lumo-drive: the first error: a pointer event: no asset' "$work/table"
