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

# These compile, and the robot's kit would fail in battle.
cp -r "$(dirname "$0")/../../content/Tables/." "$content/Tables"
sed -i 's/Ability: jumper_jump/Ability: jumper_hop/' "$content/Tables/Robots/jumper.yaml"
sed -i 's/tags: \[LeaperJump\]/tags: [Sprint]/' "$content/Tables/Abilities/leaper_jump.yaml"
# The Spitfire's mortar is its ability only while its slot is fired by the ability button.
sed -i 's/activation: WeaponLike/activation: AbilityActivation/' "$content/Tables/Robots/spitfire.yaml"
if "$drive" --content "$content" content-check Tables 2> "$content/report"; then
    echo "a robot without its ability passed" >&2
    exit 1
fi
grep "Tables/Robots/jumper.yaml: .*Key=ability: There is no ability table 'jumper_hop'" "$content/report"
grep "Tables/Robots/leaper.yaml: .*There is no ability table 'leaper_jump'" "$content/report"
grep "Tables/Robots/spitfire.yaml: .*There is no ability table 'Ability_SpitfireMortar'" "$content/report"

# A translation that lacks an English key is named with the key.
"$drive" --content "$content" content-check Localization
sed -i "/^month_3:/d" "$content/Localization/German.yaml"
if "$drive" --content "$content" content-check Localization 2> "$content/report"; then
    echo "a translation without a text passed" >&2
    exit 1
fi
grep "Localization/German.yaml: no text for 1 of the English keys: month_3" "$content/report"

# A robot that the lobby cannot show.
cp -r "$(dirname "$0")/../../content/Tables/." "$content/Tables"
rm "$content/Characters/Meta/hank.yaml"
if "$drive" --content "$content" content-check Tables 2> "$content/report"; then
    echo "a robot without its lobby template passed" >&2
    exit 1
fi
grep "Tables/Robots/hank.yaml: .*There is no lobby template 'Characters/Meta/hank'" "$content/report"
