#!/usr/bin/env bash
# The tree checks must be able to fail.
set -euo pipefail
check_tree=$(dirname "$0")/../../tools/check-tree
root=$(mktemp -d)
trap 'rm -rf "$root"' EXIT

mkdir -p "$root/src/base" "$root/src/shared"
echo 'namespace Qel { struct Team; class Fsm { struct State {}; }; }' >"$root/src/base/a.h"
echo 'namespace Qel { struct Team {}; struct State {}; namespace Inner { class Fsm {}; } }' >"$root/src/shared/b.h"
"$check_tree" --root "$root"

echo '#include "shared/b.h"' >"$root/src/base/up.cpp"
echo 'namespace Qel { enum class Team : int { A }; }' >"$root/src/shared/twin.h"
if report=$("$check_tree" --root "$root"); then
    exit 1
fi
grep -q 'up.cpp:1: base may not include shared' <<<"$report"
grep -q 'Qel::Team is also defined' <<<"$report"

# Inside shared/ and client/ includes follow the order, save for the listed exceptions.
order=$(mktemp -d)
trap 'rm -rf "$root" "$order"' EXIT
mkdir -p "$order"/src/shared/{foundation,simulation,players,weapons} "$order"/src/client/{core,gui,battle,meta,app} \
    "$order/tools"
touch "$order"/src/shared/{foundation/log.h,players/player_components.h,players/spawn.h,weapons/shot.h}
touch "$order"/src/client/{core/events.h,battle/hud.h,meta/wallet.h,app/states.h}
printf '#include "shared/foundation/log.h"\n#include "shared/players/player_components.h"\n' \
    >"$order/src/shared/simulation/room.cpp"
printf '#include "shared/players/spawn.h"\n#include "shared/weapons/shot.h"\n' \
    >"$order/src/shared/simulation/server_order.cpp"
printf '#include "shared/players/spawn.h"\n#include "shared/players/player_components.h"\n' \
    >"$order/src/shared/weapons/shot.cpp"
printf '#include "client/meta/wallet.h"\n#include "client/core/events.h"\n#include "shared/weapons/shot.h"\n' \
    >"$order/src/client/battle/hud.cpp"
printf '#include "client/core/events.h"\n' >"$order/src/client/gui/button.h"
printf '#include "client/battle/hud.h"\n' >"$order/src/client/app/states.cpp"
echo 'shared/weapons/shot.cpp shared/players/spawn.h  a shot spawns where a robot does' >"$order/tools/layer-exceptions"
"$check_tree" order --root "$order"

echo '#include "shared/weapons/shot.h"' >>"$order/src/shared/simulation/room.cpp"
echo '#include "shared/players/spawn.h"' >"$order/src/shared/weapons/muzzle.h"
echo '#include "client/battle/hud.h"' >"$order/src/client/core/events.cpp"
mkdir "$order/src/client/lounge"
echo '#include "client/lounge/bar.h"' >"$order/src/client/meta/wallet.cpp"
echo 'shared/weapons/gone.cpp shared/players/spawn.h  no longer there' >>"$order/tools/layer-exceptions"
echo 'shared/weapons/muzzle.h shared/players/spawn.h' >>"$order/tools/layer-exceptions"
if report=$("$check_tree" order --root "$order"); then
    exit 1
fi
grep -q 'room.cpp:3: the ground may not include the feature weapons (shared/weapons/shot.h)' <<<"$report"
grep -q 'muzzle.h:1: weapons may not include the feature players' <<<"$report"
grep -q 'events.cpp:1: client/core may not include client/battle' <<<"$report"
grep -q 'wallet.cpp:1: client/lounge has no place in the order of client/' <<<"$report"
grep -q 'layer-exceptions:2: shared/weapons/gone.cpp no longer needs to include' <<<"$report"
grep -q 'layer-exceptions:3: an exception names a file, what it includes and why' <<<"$report"
[[ $(wc -l <<<"$report") == 6 ]]

for number in $(seq 21); do echo "shared/weapons/w$number.cpp shared/players/spawn.h  a reason"; done \
    >"$order/tools/layer-exceptions"
if report=$("$check_tree" order --root "$order"); then
    exit 1
fi
grep -q "layer-exceptions: 21 exceptions, more than the [0-9]* allowed" <<<"$report"

# The battle and the lobby stand side by side, and the folders of the ground include only those under them.
sides=$(mktemp -d)
trap 'rm -rf "$root" "$order" "$sides"' EXIT
mkdir -p "$sides"/src/shared/{teams,wire} "$sides"/src/client/{battle,lobby,scene} "$sides/tools"
touch "$sides"/src/shared/{teams/team_utils.h,wire/wire_layout.h} "$sides"/src/client/{battle/hud.h,lobby/hangar.h,scene/camera.h}
printf '#include "shared/wire/wire_layout.h"\n' >"$sides/src/shared/teams/team_utils.cpp"
printf '#include "client/scene/camera.h"\n' >"$sides/src/client/battle/hud.cpp"
printf '#include "client/scene/camera.h"\n' >"$sides/src/client/lobby/hangar.cpp"
"$check_tree" order --root "$sides"

echo '#include "shared/teams/team_utils.h"' >"$sides/src/shared/wire/wire_layout.cpp"
echo '#include "client/lobby/hangar.h"' >>"$sides/src/client/battle/hud.cpp"
echo '#include "client/battle/hud.h"' >>"$sides/src/client/lobby/hangar.cpp"
if report=$("$check_tree" order --root "$sides"); then
    exit 1
fi
grep -q 'wire_layout.cpp:1: shared/wire may not include shared/teams, which stands above it' <<<"$report"
grep -q 'hud.cpp:2: client/battle may not include client/lobby' <<<"$report"
grep -q 'hangar.cpp:2: client/lobby may not include client/battle' <<<"$report"
[[ $(wc -l <<<"$report") == 3 ]]
