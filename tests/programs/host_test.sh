#!/usr/bin/env bash
# `lumo-host` says when it is ready, stops when asked to, and says in one line what it cannot do.
set -euo pipefail
host=$1/lumo-host
work=$(mktemp -d)
trap 'kill $(jobs -p) 2>/dev/null || true; rm -rf "$work"' EXIT

refuses() {
    local message=$1
    shift
    if "$host" "$@" 2>"$work/said"; then
        echo "should have failed: $*"
        exit 1
    fi
    cat "$work/said"
    grep -q -- "$message" "$work/said"
    [ "$(wc -l <"$work/said")" -eq 1 ]
}

mkfifo "$work/output"
"$host" --data "$work/data" --gateway-port 0 --battle-port 0 >"$work/output" &
pid=$!
read -r port battle_port < <(sed -n 's/^.* port //p; /^ready$/q' "$work/output" | xargs)

touch "$work/file"
refuses "--data" --gateway-port 0
refuses "Can't listen on 127.0.0.1:$port" --data "$work/other" --gateway-port "$port"
refuses "Can't listen on 127.0.0.1:$battle_port" --data "$work/other" --gateway-port 0 --battle-port "$battle_port"
refuses "Can't open $work/file" --data "$work/file" --gateway-port 0

# A drive that no room lets in says so in one line and fails, also when its battle is cut short. Its battle port is one
# where nobody answers UDP: the gateway's.
if "$1/lumo-drive" battle --mode tdm --map Suburb_TDM --room arena --connect "127.0.0.1:$port" \
    --gateway "127.0.0.1:$port" --seconds 3 >"$work/drive" 2>&1; then
    echo "a drive that joined no room has passed"
    exit 1
fi
cat "$work/drive"
[ "$(cat "$work/drive")" = "lumo-drive: could not join a room on 127.0.0.1:$port" ]

kill -TERM "$pid"
wait "$pid"
