#!/usr/bin/env bash
# A game killed with SIGKILL while the lobby's commands run starts again on its saved game with everything the server
# answered kept once: not lost, and not paid twice. Each walk appends to a journal each answer of the server as it comes,
# and the player as the game shows it after one; the next walk on the same folder must start where the killed one's
# journal ends.
set -euo pipefail
drive=$1/lumo-drive
# What a save keeps through a kill the sanitizers do not change, and under them the battles that walks play run several
# times slower.
if grep -qE '__[at]san_init' "$drive"; then
    exit 77
fi
work=$(mktemp -d)
walker=
trap '[ -z "$walker" ] || kill -9 "$walker" 2>/dev/null || true; rm -rf "$work"' EXIT
mkdir "$work/data"
export SDL_VIDEODRIVER=offscreen

walk=("$drive" lobby --data "$work/data" --report "$work/report.json")

# Whether the walk that journalled $2 starts where the one that journalled $1 ends. $3 is how the first was killed:
# "before" the server ran a command, "after" the server answered one that the game never heard of, or "outside" at any
# moment. A journal holds each answer of the server as it comes, and each player that the game shows after one.
starts_where_ended() {
    python3 - "$@" <<'PY'
import json, sys
ended, started = ([json.loads(line) for line in open(name)] for name in sys.argv[1:3])
how = sys.argv[3]
ahead = started[0]['version'] - ended[-1]['version']
if ahead < 0:
    sys.exit(f"lost: the server answered version {ended[-1]['version']} and the game starts again at {started[0]['version']}")
shown_last = [line for line in ended if 'digest' in line][-1:]
shown_first = [line for line in started if 'digest' in line][:1]
if ahead == 0 and shown_last and shown_first and shown_last[0]['version'] == shown_first[0]['version'] and \
        shown_last[0]['digest'] != shown_first[0]['digest']:
    sys.exit(f"changed: version {shown_last[0]['version']} was shown as {shown_last[0]}, and starts again as "
             f"{shown_first[0]}")
# A command that the server ran and the game did not hear of is kept whole, as one more version; one that it never
# ran leaves none. Killed from outside, the server may have kept a command whose answer it never gave, and a battle's
# room those that it sends for the player, who hears of them only after the battle.
allowed = {'before': [0], 'after': [1], 'outside': [0, 1, 2]}[how]
if ahead not in allowed:
    sys.exit(f"killed {how} a command, the server answered version {ended[-1]['version']} and the game starts again at "
             f"{started[0]['version']}")
PY
}

previous=
for moment in $(seq 1 20); do
    journal=$work/journal$moment
    # One seed gives one walk, and every other one has the game kill itself inside one of its first eight commands,
    # those of its start and those that its clicks send.
    if [ $((moment % 2)) -eq 1 ]; then
        command=$((moment / 2 * 5 % 8 + 1))
        how=$([ $((command % 2)) -eq 1 ] && echo before || echo after)
        status=0
        "${walk[@]}" --seed "$moment" --clicks 3000 --journal "$journal" --die-in-command "$command" >/dev/null 2>&1 ||
            status=$?
    else
        how=outside
        # Killed as soon as the server has answered one of its first eight commands, while the game goes on clicking.
        answered=$((moment * 7 % 8 + 1))
        "${walk[@]}" --seed "$moment" --clicks 3000 --journal "$journal" >/dev/null 2>&1 &
        walker=$!
        while kill -0 "$walker" 2>/dev/null &&
            [ "$(cat "$journal" 2>/dev/null | grep -c '"command":"[A-Za-z]')" -lt "$answered" ]; do
            sleep 0.01
        done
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
python3 -c "import json, sys; r = json.load(open(sys.argv[1])); sys.exit(r['errors_logged'] > 0 or r['faults'] != [])" \
    "$work/report.json" || { cat "$work/report.json"; exit 1; }
