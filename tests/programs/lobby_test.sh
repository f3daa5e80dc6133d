#!/usr/bin/env bash
# `lumo-drive lobby` walks through the game's screens at random as each kind of player, with and without a meta server
# that refuses commands, and fails when the game is stuck or logs an error.
set -euo pipefail
drive=$1/lumo-drive
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

walk() {
    "$drive" lobby --clicks 200 --report "$work/report.json" "$@"
}

# The report must meet a condition, in which `r` is the report, `c` its commands and `w` its wallet.
expect() {
    python3 -c "import json, sys; r = json.load(open(sys.argv[1])); c = r['commands']; w = r['wallet']; \
sys.exit(not ($1))" "$work/report.json" || { echo "does not hold: $1"; exit 1; }
}

# Until its first screen state is registered, the lobby shows its scenes alone, and a walk ends there.
screenless="r['ended'] == 'the lobby has no screens yet'"

expect_a_clean_walk() {
    expect "r['errors_logged'] == 0 and r['stuck'] == 0 and not r['faults'] and w['before'] and w['after']"
    expect "$screenless or (r['clicks'] == 200 and r['ended'] == 'after its clicks' and len(r['lobby_states']) > 1)"
}

export SDL_VIDEODRIVER=offscreen
# Under the sanitizers the battles that walks play run several times slower: there the walk tests alone walk.
if grep -qE '__[at]san_init' "$drive"; then
    exit 77
fi

walk --player fresh --seed 2 --shot "UI/GDRPDialog/GuiGdprDialog:$work/consent.png"
expect_a_clean_walk
expect "r['screens']['UI/GDRPDialog/GuiGdprDialog'] == 1 and w['before']['soft'] > 0"
# A blank picture packs into far less.
[ "$(stat -c %s "$work/consent.png")" -gt 15000 ]

# The armory's shop is made hidden at the start, and a shot waits until it is in sight.
walk --player veteran --seed 3 --shot "UI/MainScreen/GuiMainScreen_Mobile:$work/main.png" \
    --shot "UI/Armory/GuiArmoryShopScreen:$work/armory.png"
expect_a_clean_walk
expect "'UI/GDRPDialog/GuiGdprDialog' not in r['screens'] and w['before']['soft'] > 100000"
# With nothing to claim the weekly calendars let the player through to the main screen at once.
expect "r['lobby_path'][:3] == ['MigrationsState', 'WeeklyCalendarState', 'MainScreenState']"
! cmp -s "$work/main.png" "$work/armory.png"
# A walk begins a battle at most once in hundreds of clicks (a walk played 3 in its first 200 clicks when it could click
# its way into battle at any time), and clicks its way elsewhere.
walk --player veteran --seed 7 --fail-commands 0.2
expect_a_clean_walk
expect "sum(x['failures'] for x in c.values()) > 0"
expect "r['battles'] == 1 and r['lobby_states']['LobbyMatchMakingState'] == 1"
walk --player expired --seed 4
expect_a_clean_walk
walk --player returning --seed 5
expect_a_clean_walk

walk --player fresh --seed 6 --fail-commands 0.2
expect_a_clean_walk
expect "$screenless or sum(x['failures'] for x in c.values()) > 0"
# Refusals included, one seed gives one walk.
cp "$work/report.json" "$work/first.json"
walk --player fresh --seed 6 --fail-commands 0.2
cmp "$work/first.json" "$work/report.json"

# A saved game is used as it is: who consented once is not asked again.
mkdir "$work/saved"
"$drive" lobby --data "$work/saved" --clicks 1 --report "$work/report.json"
expect "r['errors_logged'] == 0 and r['screens']['UI/GDRPDialog/GuiGdprDialog'] == 1"
"$drive" lobby --data "$work/saved" --clicks 1 --report "$work/report.json"
expect "r['errors_logged'] == 0 and 'UI/GDRPDialog/GuiGdprDialog' not in r['screens']"

# A consent dialog whose Accept is gone leaves a new player only its links, which open nowhere here: clicked for
# hundreds of times in a row, they change nothing. Without its links too, there is nothing to click.
# The game finds its content above its program.
content=$(readlink -f "$1")
while [ ! -d "$content/content" ]; do content=$(dirname "$content"); done
cp -rL "$content/content" "$work/content"
without() {
    python3 - "$work/content/UI/GDRPDialog/GuiGdprDialog.yaml" "$@" <<'PY'
import sys
path, cut = sys.argv[1], sys.argv[2]
text = open(path).read()
for line in sys.argv[3:]:
    text = text.replace(f'  - {line}\n', '')
open(path, 'w').write(text[:text.index(cut)])
PY
}
without '      - use: UI/Kit/Actions' 'GuiComponentSubView: {id: buttonSubView, view: "@Accept"}'
if "$drive" --content "$work/content" lobby --clicks 310 --report "$work/report.json" 2>"$work/said"; then
    echo "a walk whose clicks change nothing should fail"
    exit 1
fi
expect "r['clicks'] == 310 and r['faults'] == ['after 301 clicks: 300 clicks in a row on UI/GDRPDialog/GuiGdprDialog \
changed nothing']"
without '      - name: Links' 'GuiViewComponentClicked: {id: gdprReferenceButton, buttons: ["@Privacy"]}' \
    'GuiViewComponentClicked: {id: eulaButton, buttons: ["@Terms"]}'
if "$drive" --content "$work/content" lobby --clicks 5 --report "$work/report.json" 2>"$work/said"; then
    echo "a walk with nothing to click should fail"
    exit 1
fi
expect "r['stuck'] == 1 and r['clicks'] == 0 and 'GuiGdprDialog' in r['faults'][0]"

for wrong in "--player nobody" "--player veteran --data $work" "--data $work/nowhere" "--fail-commands 2" \
    "--shot nothing.png"; do
    if "$drive" lobby $wrong 2>"$work/said"; then
        echo "should have failed: $wrong"
        exit 1
    fi
    [ "$(wc -l <"$work/said")" -eq 1 ] || { cat "$work/said"; exit 1; }
done
