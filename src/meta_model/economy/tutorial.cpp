/*
 * Reads the tutorial's settings from one configuration table and keeps a player's tutorial
 * progress as flags on one item. Parse and LoadFrom share Read, so both see the same columns and
 * the same default. Parse also looks up the named weapon and character and can return errors,
 * while LoadFrom hands back the bare settings. Progress queries answer false when there is no
 * item, but a write needs one.
 */
#include "meta_model/economy/tutorial.h"

#include "meta_model/config/bundle_companion.h"
#include "meta_model/config/interval.h"
#include "meta_model/economy/bundle_access.h"
#include "meta_model/economy/row_reader.h"

namespace Qel::Lumo::Meta::Model {
namespace {

const BlueprintId TutorialBlueprintId{"Tutorial"};
const BundleKey DropTeamKey{"dropteam"};
const BundleKey BotsOnlyBattlesKey{"BotsOnlyBattles"};
const BundleKey WaitTimeKey{"BotsOnlyBattlesMmTime"};
const BundleKey WeaponKey{"MetaTutorialWeapon"};
const BundleKey CharacterKey{"MetaTutorialCharacter"};
constexpr int DefaultWaitSeconds = 3;

// The ids come back unchecked; Parse compares them with the known blueprints afterwards.
TutorialSettings Read(RowReader& row) {
    // A cell that is no text is reported by the check of what it names.
    const auto idAt = [&row](const BundleKey& key) {
        return row.Table()
            .Find(key)
            .FlatMap(&BundleValue::TryGetAsString)
            .FlatMap(MaybeExtensions::AsMaybe)
            .Map([](const std::string& text) { return BlueprintId(text); });
    };
    // The values follow the field order of TutorialSettings. An absent wait time becomes 3
    // seconds, while an absent number of bot battles stays empty.
    return {row.String(DropTeamKey), row.IntOpt(BotsOnlyBattlesKey),
            TimeSpan::FromSeconds(row.IntOpt(WaitTimeKey).GetOrElse(DefaultWaitSeconds)), idAt(WeaponKey),
            idAt(CharacterKey)};
}

} // namespace

TutorialProgressManager::TutorialProgressManager(const Player& player, bool readonly)
    : _tutorialProgress(FindOrCreateItem(player, ItemId("tutorial_progress"), readonly)) {}

bool TutorialProgressManager::IsFinished() const {
    // The item is tested first because it may be absent, and a flag that was never set counts as
    // false.
    return _tutorialProgress &&
           BundleValueProviderCompanion::GetAsBool(*_tutorialProgress, TutorialFinishedFlag, false);
}

void TutorialProgressManager::Write(std::string_view key, bool value) const {
    // Guards the dereference below, which needs an item.
    Ensure::That(_tutorialProgress.HasValue(), "TutorialProgressManager is readonly");
    _tutorialProgress->Set(key, value);
}

Parsed<TutorialSettings> TutorialSettings::Parse(const GameConfig& rawGameConfig, const Blueprints& characters,
                                                 const Blueprints& weapons) {
    const auto table = rawGameConfig.Blueprints.FindById(TutorialBlueprintId);
    // A missing table becomes a returned error here, so the row reader below has a table to work
    // on.
    if (!table) {
        return Error{"", ValidationHelpers::Source(TutorialBlueprintId), "There is no tutorial settings"};
    }
    Errors errors;
    RowReader row(*table, errors);
    TutorialSettings settings = Read(row);
    // Read gives no error for a weapon or character cell that is no text, so these two checks must
    // stay even though the ids were already read.
    row.Take(ValidationHelpers::ValidatedBlueprintOpt(*table, BlueprintsCollection(weapons), WeaponKey));
    row.Take(ValidationHelpers::ValidatedBlueprintOpt(*table, BlueprintsCollection(characters), CharacterKey));
    return UnlessFailed(errors, std::move(settings));
}

TutorialSettings TutorialSettings::LoadFrom(const GameConfig& config) {
    Errors errors;
    RowReader row(config.Blueprints.GetById(TutorialBlueprintId), errors);
    TutorialSettings settings = Read(row);
    return UnlessFailed(errors, std::move(settings)).Model();
}

} // namespace Qel::Lumo::Meta::Model
