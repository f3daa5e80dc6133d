#include "client/core/settings/view_settings.h"

#include "shared/foundation/log.h"

namespace Qel::Lumo::Client {
namespace {

const Logger Log("Qel.Lumo.Client.Settings.ViewSettings");

// The member pointer chooses between the normal and the high-resolution icon, so both getters
// share one search and one log message. A faction that is listed with a blank icon returns that
// blank without a log entry.
Sprite IconOf(const FactionsViewDescription& description, Model::Faction faction,
              Sprite FactionsViewDescription::FactionSettings::* icon) {
    if (const auto* settings = description.TryGetFactionSettings(faction)) {
        return settings->*icon;
    }
    Log.Error("Icon for faction {0} not found!", faction);
    return {};
}

} // namespace

void CharacterClassIconSettings::Describe(Fields& fields) {
    fields("icons", icons);
}

void WeaponClassIconSettings::Describe(Fields& fields) {
    fields("icons", icons);
}

void CurrencyIconsSettings::CurrencyDescription::Describe(Fields& fields) {
    fields("icon", icon);
    fields("color", color);
}

void CurrencyIconsSettings::Describe(Fields& fields) {
    fields("icons", icons);
    fields("notEnoughColor", NotEnoughColor);
}

Color TokenIconsSettings::GetColor(Model::UpgradeKind upgradeKind) const {
    switch (upgradeKind) {
    case Model::UpgradeKind::StatUp:
        return StatupColor;
    case Model::UpgradeKind::Perk:
        return PerkColor;
    case Model::UpgradeKind::Ultimate:
        return UltimateColor;
    }
    // Reached only by a value outside the three kinds. A new kind needs its own case above, or it
    // ends here.
    throw ArgumentOutOfRangeException("upgradeKind");
}

void TokenIconsSettings::Describe(Fields& fields) {
    fields("statupColor", StatupColor);
    fields("perkColor", PerkColor);
    fields("ultimateColor", UltimateColor);
    fields("icons", icons);
}

Color RaritySettings::GetRarityColor(Model::Rarity rarity) const {
    if (const Color* color = colors.Find(rarity)) {
        return *color;
    }
    Log.Error("Color not found for rarity {0}", rarity);
    // White stays visible, so an item of an unlisted rarity can still be seen.
    return Color::White;
}

void RaritySettings::Describe(Fields& fields) {
    fields("colors", colors);
}

void QuestSettings::Describe(Fields& fields) {
    fields("generalQuestsColor", GeneralQuestsColor);
}

void GuiLeaguesSettings::Describe(Fields& fields) {
    fields("leaguesIcons", leaguesIcons);
    fields("winColor", WinColor);
    fields("drawColor", DrawColor);
    fields("defeatColor", DefeatColor);
}

void HpBarSettings::Describe(Fields& fields) {
    fields("hpNormalTextColor", hpNormalTextColor);
    fields("hpExtraTextColor", hpExtraTextColor);
}

void FactionsViewDescription::FactionSettings::Describe(Fields& fields) {
    // The name differs from the member: `type` goes under "faction".
    fields("faction", type);
    fields("color", color);
    fields("icon", icon);
    fields("highResIcon", highResIcon);
}

const FactionsViewDescription::FactionSettings*
FactionsViewDescription::TryGetFactionSettings(Model::Faction faction) const {
    // Converts the faction to a `FactionType` and compares it with each entry's `type` in turn. If
    // two entries have the same type, the first one wins. The result points into `factions`, so it
    // is good only until that vector changes.
    const auto found = std::ranges::find(factions, FactionUtils::ToFactionType(faction), &FactionSettings::type);
    return found == factions.end() ? nullptr : &*found;
}

Color FactionsViewDescription::GetColor(Model::Faction faction) const {
    if (const FactionSettings* settings = TryGetFactionSettings(faction)) {
        return settings->color;
    }
    Log.Error("Color for faction {0} not found!", faction);
    // Clear is also the default of an entry's `color`, so a listed faction without a colour looks
    // the same but leaves no log entry.
    return Color::Clear;
}

Sprite FactionsViewDescription::GetIcon(Model::Faction faction) const {
    return IconOf(*this, faction, &FactionSettings::icon);
}

Sprite FactionsViewDescription::GetHighResIcon(Model::Faction faction) const {
    return IconOf(*this, faction, &FactionSettings::highResIcon);
}

void FactionsViewDescription::Describe(Fields& fields) {
    fields("factions", factions);
}

void SquadsSettings::Describe(Fields& fields) {
    fields("maxMembers", MaxMembers);
    // The four durations are plain numbers of seconds here; the header's accessors turn them into
    // `TimeSpan`.
    fields("incomeInviteTimeoutSeconds", _incomeInviteTimeoutSeconds);
    fields("outcomeInviteTimeoutSeconds", _outcomeInviteTimeoutSeconds);
    fields("checkSquadPeriodSeconds", _checkSquadPeriodSeconds);
    fields("goToMatchMakingQueueTimeoutSeconds", _goToMatchMakingQueueTimeoutSeconds);
}

void RecentTeammatesSettings::Describe(Fields& fields) {
    fields("maxSavedTeammates", MaxSavedTeammates);
}

void SceneListSettings::Describe(Fields& fields) {
    fields("battleSceneList", battleSceneList);
    fields("systemSceneList", systemSceneList);
}

} // namespace Qel::Lumo::Client
