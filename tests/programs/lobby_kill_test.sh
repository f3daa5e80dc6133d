#!/usr/bin/env bash
# A game killed with SIGKILL while the lobby's commands run starts again on its saved game with everything the server
# answered kept once: not lost, and not paid twice. Each walk appends the player as the game shows it after each answer
# to a journal; the next walk on the same folder must start where the killed one's journal ends.
set -euo pipefail
drive=$1/lumo-drive
work=$(mktemp -d)
walker=
trap '[ -z "$walker" ] || kill -9 "$walker" 2>/dev/null || true; rm -rf "$work"' EXIT
mkdir "$work/data"
export SDL_VIDEODRIVER=offscreen

walk=("$drive" lobby --data "$work/data" --report "$work/report.json")

# Whether the walk that journalled $2 starts where $1 ends. $3 is how the first was killed: "before" the server ran a
# command, "after" the server answered one that the game never heard of, or "outside" at any moment.
starts_where_ended() {
    python3 - "$@" <<'PY'
import json, sys
ended = [json.loads(line) for line in open(sys.argv[1])][-1]
started = json.loads(open(sys.argv[2]).readline())
how = sys.argv[3]
ahead = started['version'] - ended['version']
if ahead < 0:
    sys.exit(f"lost: the game answered version {ended['version']} and starts again at {started['version']}")
if ahead == 0 and started['digest'] != ended['digest']:
    sys.exit(f"changed: version {ended['version']} was {ended} and starts again as {started}")
# A command that the server ran and the game did not hear of is kept whole, as one more version; one that it never
# ran leaves none. Killed from outside, the answers of the frame that it died in may be unseen.
allowed = {'before': [0], 'after': [1], 'outside': [0, 1, 2]}[how]
if ahead not in allowed:
    sys.exit(f"killed {how} a command, the game answered version {ended['version']} and starts at {started['version']}")
PY
}

previous=
for moment in $(seq 1 20); do
    journal=$work/journal$moment
    # One seed gives one walk, and every other one has the game kill itself inside a command.
    if [ $((moment % 2)) -eq 1 ]; then
        # Soon, since a walk that reaches a battle first plays it through.
        command=$((moment / 2 % 2 + 1))
        how=$([ $((command % 2)) -eq 1 ] && echo before || echo after)
        status=0
        "${walk[@]}" --seed "$moment" --clicks 400 --journal "$journal" --die-in-command "$command" >/dev/null 2>&1 ||
            status=$?
    else
        how=outside
        # Killed a seeded moment after the game has heard its first answer, before a walk can reach a battle.
        answers=2
        "${walk[@]}" --seed "$moment" --clicks 400 --journal "$journal" >/dev/null 2>&1 &
        walker=$!
        while kill -0 "$walker" 2>/dev/null && [ "$(cat "$journal" 2>/dev/null | wc -l)" -lt "$answers" ]; do
            sleep 0.01
        done
        sleep "0.0$((moment * 3 % 10))"
        kill -9 "$walker" 2>/dev/null || true
        status=0
        wait "$walker" || status=$?
        walker=
    fi
    [ "$status" -eq 137 ] || { echo "walk $moment was not killed ($how): it ended with $status"; cat "$work/report.json"; exit 1; }
    [ -s "$journal" ] || { echo "walk $moment was killed before the game heard any answer"; exit 1; }
    if [ -n "$previous" ]; then
        starts_where_ended "$previous" "$journal" "$previous_how"
    fi
    previous=$journal
    previous_how=$how
done

# After all that, the saved game plays on cleanly from where the last kill left it.
"${walk[@]}" --seed 21 --clicks 100 --journal "$work/journal21" >/dev/null
starts_where_ended "$previous" "$work/journal21" "$previous_how"
python3 -c "import json, sys; r = json.load(open(sys.argv[1])); sys.exit(r['errors_logged'] or r['faults'])" \
    "$work/report.json"
