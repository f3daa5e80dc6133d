#!/usr/bin/env bash
# `tools/walk-lobby` tabulates what the driver reports: a walk that logs an error fails, and so does a screen that no
# walk opened, while one that a single walk opened is covered.
set -euo pipefail
walk_lobby=$(dirname "$0")/../../tools/walk-lobby
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# A driver that walks nowhere: each player misses the screens the environment names, and the veteran logs ERRORS, the
# first with its exception on the lines below.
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
    print("lumo-drive: the first error: a pointer event\n---\nKeyNotFoundException: no asset\nInfo: later", file=sys.stderr)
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
grep -q '^veteran .*2 errors: lumo-drive: the first error: a pointer event | KeyNotFoundException: no asset$' "$work/table"

# Walks made apart are judged together from their reports: here only their union opens UI/B and UI/C.
export FRESH="UI/C" VETERAN="UI/B"
for walk in "fresh 0" "veteran 0.2"; do
    set -- $walk
    ERRORS=0 "$walk_lobby" --drive "$work/drive" --clicks 10 --players "$1" --fail-commands "$2" \
        --reports "$work/walks" --covered-later >"$work/table"
    grep -q '^0 of 1 walks with faults; 1 of the lobby.s screens opened by none' "$work/table"
done
"$walk_lobby" --tabulate "$work/walks/fresh-1-0.json" "$work/walks/veteran-1-0.2.json" >"$work/table"
grep -q '0 of 2 walks with faults; 0 of the lobby.s screens' "$work/table"
# A walk that wrote no report fails them all.
"$walk_lobby" --tabulate "$work/walks/fresh-1-0.json" "$work/walks/veteran-1-0.json" >"$work/table" && exit 1
grep -q 'veteran-1-0.json was not written' "$work/table"
