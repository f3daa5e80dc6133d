#!/usr/bin/env bash
# One seed always gives the same walk: `lumo-drive lobby` walks twice at once as each starting player, and the two
# walks click the same controls on the same screens, open the same screens and end with the same report.
set -euo pipefail
drive=$1/lumo-drive
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

export SDL_VIDEODRIVER=offscreen
# Under the sanitizers the battles that walks play run several times slower: there the walk tests alone walk.
if grep -qE '__[at]san_init' "$drive"; then
    exit 77
fi

walk() {
    local player=$1 run=$2
    "$drive" lobby --player "$player" --seed 5 --clicks 300 --report "$work/$player-$run.json" --verbose \
        >/dev/null 2>"$work/$player-$run.log"
    # The screen clicked on, and what was clicked, without the log between.
    grep '^click ' "$work/$player-$run.log" >"$work/$player-$run.clicks"
    python3 -m json.tool --sort-keys "$work/$player-$run.json" >"$work/$player-$run.report"
}

walks=()
for player in fresh veteran expired returning; do
    walk "$player" 1 &
    walks+=($!)
    walk "$player" 2 &
    walks+=($!)
done
for walk in "${walks[@]}"; do
    wait "$walk" || { tail -5 "$work"/*.log; echo "a walk failed"; exit 1; }
done

for player in fresh veteran expired returning; do
    clicks=$(wc -l <"$work/$player-1.clicks")
    [ "$clicks" -eq 300 ] || { echo "$player walked $clicks clicks"; exit 1; }
    for kind in clicks report; do
        diff "$work/$player-1.$kind" "$work/$player-2.$kind" >"$work/differ" ||
            { echo "$player: the $kind of two walks of one seed differ:"; head -20 "$work/differ"; exit 1; }
    done
done
