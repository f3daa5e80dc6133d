#!/bin/bash
# The driver passes the game's tables, and names the file of each fault in broken ones.
set -eu
drive=$1/lumo-drive
content=$(mktemp -d)
trap 'rm -rf "$content"' EXIT
cp -r "$(dirname "$0")/../../content/." "$content"

"$drive" --content "$content" content-check Tables

sed -i 's/GameModes: tdm/GameModes: golf/' "$content/Tables/maps.yaml"
sed -i 's/weight: Light/weight: Feather/' "$content/Tables/Weapons/hermits_armg.yaml"
if "$drive" --content "$content" content-check Tables 2> "$content/report"; then
    echo "broken tables passed" >&2
    exit 1
fi
grep 'Tables/maps.yaml: .*Unknown game mode: golf' "$content/report"
grep 'Tables/Weapons/hermits_armg.yaml: .*Feather' "$content/report"
