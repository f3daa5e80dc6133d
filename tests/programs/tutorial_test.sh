#!/usr/bin/env bash
# A new player plays the tutorial battle and is led through the lobby doing only what the tutorial points at, to its
# end: the guide is finished by the battle that its last bubble sends the player to, and none of its bubbles is left
# in the lobby after that battle. The new players' long walks (the walk_fresh tests) click at random through everything
# with the tutorial on.
set -euo pipefail
drive=$1/lumo-drive
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
export SDL_VIDEODRIVER=offscreen

# The tutorial's map is played as a new player meets it: the autopilot does as the prompts say and wins.
"$drive" battle --map VezavidTutorial --autopilot --seconds 120 --report "$work/battle.json" >"$work/battle.txt" 2>&1
grep -q "^team A won after" "$work/battle.txt" || { cat "$work/battle.txt"; exit 1; }
python3 -c "import json, sys; r = json.load(open(sys.argv[1])); \
sys.exit(not (r['errors_logged'] == 0 and r['warnings_logged'] == 0))" "$work/battle.json" ||
    { cat "$work/battle.txt"; exit 1; }

"$drive" lobby --player fresh --follow-tutorial --report "$work/report.json"
python3 -c "import json, sys; r = json.load(open(sys.argv[1])); \
sys.exit(not (r['ended'] == \"at the tutorial's end\" and r['guide_finished'] and r['battles'] >= 3 and \
r['errors_logged'] == 0 and not r['faults']))" \
    "$work/report.json"

