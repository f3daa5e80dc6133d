#!/usr/bin/env bash
# `lumo` starts in a window, keeps a second instance off its data folder, and ends at once when asked to. The terminal
# shows only warnings and errors, a machine without sound among them in one line; the whole log is in the state folder.
set -euo pipefail
game=$1/lumo
work=$(mktemp -d)
pid=
trap '[ -z "$pid" ] || kill -KILL "$pid"; rm -rf "$work"' EXIT
export SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=dummy XDG_STATE_HOME=$work/state

"$game" --help | grep -q -- --data
said=$("$game" --room arena --port http 2>&1) && exit 1
[ "$said" = "lumo: --port: 'http' is not an integer" ]

echo '{"gdprAcceptKey": 1}' >"$work/preferences.json"
"$game" --data "$work" >"$work/log" 2>&1 &
pid=$!
for _ in $(seq 600); do
    if grep -q idKey "$work/preferences.json"; then break; fi
    sleep 0.1
done

if "$game" --data "$work" 2>"$work/said"; then
    echo "a second instance started"
    exit 1
fi
grep "already running" "$work/said"

kill -TERM "$pid"
timeout 5 tail --pid="$pid" -s 0.05 -f /dev/null
wait "$pid"
pid=
cat "$work/log"
if grep '^Error' "$work/log"; then exit 1; fi
if grep -v -e '^Warning: ' "$work/log"; then
    echo "the terminal shows more than warnings"
    exit 1
fi
[ "$(grep -c -i sound "$work/log")" -le 1 ]
grep -q '^Info: ' "$work/state/lumo/lumo.log"
