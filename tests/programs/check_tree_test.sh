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
