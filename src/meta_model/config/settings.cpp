/*
 * Gives access to settings stored as rows of names and values. `CommonSettings` reads the table
 * directly, row by row, and can pass values through a transformer chosen by name. The `Register`
 * methods instead describe typed fields to a `SettingsRegistry`: the raw name, a lower bound where
 * there is one, the field to fill and sometimes a default. The raw names must match the table's
 * rows, so changing one here means changing the table as well.
 */
#include "meta_model/config/settings.h"

#include "meta_model/config/settings_registry.h"

namespace Qel::Lumo::Meta::Model {

Parsed<CommonSettings> CommonSettings::CreateWithValidation(const GameConfig& gameConfig,
                                                            const Transformers& transformers) {
    CommonSettings settings;
    const Blueprint* table = gameConfig.Blueprints.TryGetById(BlueprintId(SettingsBlueprintId));
    if (!table) {
        // A configuration without the table is valid and gives settings in which every lookup
        // finds nothing.
        return settings;
    }
    Errors errors;
    for (const BundleSnapshot& row : table->DataList()) {
        const auto name = row.FindAsString(TypedSettings::NameKey);
        // This throws at once and ends the read, unlike a transformer's errors, which are
        // collected so that the remaining rows are still checked.
        Ensure::That(name.HasValue(), "Common setting name required.");
        const BundleKey key(*name);
        auto value = row.Find(TypedSettings::ValueKey);
        // A name without a transformer keeps its raw value, and a row without a value skips the
        // transformer and is not stored.
        if (const Transformer* transform = transformers.Find(key); transform && value) {
            // A failed conversion leaves `value` empty, so the row is not added, and its errors
            // make the whole result fail at the end.
            value = ValidationHelpers::StripErrors((*transform)(*table, key, *value), errors);
        }
        if (value) {
            settings._values.Add(key, *value);
        }
    }
    return UnlessFailed(std::move(errors), std::move(settings));
}

CommonSettings CommonSettings::CreateFrom(const GameConfig& gameConfig, const Transformers& transformers) {
    // Collected errors come from transformers alone, so a call without them has no failed result
    // to unwrap.
    return CreateWithValidation(gameConfig, transformers).Model();
}

void TypedCommonSettings::Register(SettingsRegistry& settings) {
    settings.Optional({.rawKey = "factionExpForPlayedGame", .min = 0}, FactionExpForPlayedGame);
    settings.Optional({.rawKey = "rateus.firstShowBattles", .min = 0}, RateUsFirstShowBattles);
    settings.Optional({.rawKey = "rateus.repeatedShowBattles", .min = 0}, RateUsRepeatedShowBattles);
    settings.Optional({"rateus.repeatedShowDelay"}, RateUsRepeatedShowDelay);
    // These four migration values are registered as required although their fields are `Maybe`: a
    // default-constructed object holds none of them.
    settings.Required({.rawKey = "migration.v0.98.tokenToSilverExchange.perk", .min = 0},
                      MigrationV2PerkTokenToSilverExchangeRate);
    settings.Required({.rawKey = "migration.v0.98.tokenToSilverExchange.statUp", .min = 0},
                      MigrationV2StatUpTokenToSilverExchangeRate);
    settings.Required({"migration.v0.98.resultSilverDivisor"}, MigrationV2ResultSilverDivisor);
    settings.Required({.rawKey = "migration.v0.98.bonus.hard", .min = 0}, MigrationV2BonusHard);
    settings.Optional({"migration.v0.98.videoLink.android"}, MigrationVideoLink_v0_98_Android);
    settings.Optional({"migration.v0.98.videoLink.ios"}, MigrationVideoLink_v0_98_Ios);
    settings.Optional({"warmup.EarlyBotOnlyBattlesTime"}, WarmUpSettings.EarlyBotOnlyBattlesWarmUpTime);
    settings.Optional({"warmup.RegularBattlesTime"}, WarmUpSettings.RegularBattlesWarmUpTime);
    settings.Optional({"warmup.PreventExtensionTime"}, WarmUpSettings.PreventExtensionTime);
    settings.Optional({"warmup.MinWarmUpTime"}, WarmUpSettings.MinWarmupTime);
    settings.Optional({.rawKey = "weapons.turnOffFeatureStartAccountLevel", .min = 0},
                      WeaponDisableFeatureStartAccountLevel);
    // The registry gets a function from index to name, so the list is spread over numbered rows:
    // index 0 gives "initialFaction[0]".
    settings.Factions([](int index) { return BundleKey(Format("initialFaction[{0}]", index)); }, InitialFactions);
}

void MatchmakingSettings::Register(SettingsRegistry& settings) {
    // Builds a setting whose raw name has the "MM." prefix and whose internal key does not:
    // "MaxRoundTrip" has the raw name "MM.MaxRoundTrip". The entries at the end of this method
    // spell out the full raw name and set no internal key.
    const auto unprefixed = [](const std::string& name, Maybe<int> min = {}) {
        return TypedSetting{.rawKey = "MM." + name, .min = min, .internalKey = BundleKey(name)};
    };
    settings.Optional(unprefixed("MaxPlayersInTeam", 1), MaxPlayersInTeam);
    settings.Optional(unprefixed("MaxRoundTrip", 0), MaxRoundTripMs);
    settings.Optional(unprefixed("Algorithm"), Algorithm);
    // After a failure so far, the settings below are not registered and their fields keep their
    // values. Errors in them therefore stay unreported until the ones above are right, and the
    // order of registration matters.
    if (settings.Failed()) {
        return;
    }
    settings.Optional(unprefixed("GeoRegionWindowExpansionPeriod"), GeoRegionWindowExpansionPeriod);
    settings.Optional(unprefixed("clustering.maxRadius"), ClusteringMaxRadius);
    settings.Optional(unprefixed("clustering.factor.faction"), ClusteringFactorFaction);
    settings.Optional(unprefixed("clustering.factor.division"), ClusteringFactorDivision);
    settings.Optional(unprefixed("clustering.factor.dropTeamPower"), ClusteringFactorDropTeamPower);
    settings.Optional(unprefixed("clustering.factor.region"), ClusteringFactorRegion);
    settings.Optional({.rawKey = "MM.clustering.novice.battles", .min = 0}, NoviceBattlesCount);
    settings.Optional({.rawKey = "MM.clustering.weapon.level.low.bound.offset", .min = 0}, WeaponLowBoundOffset);
    settings.Optional({.rawKey = "MM.clustering.weapon.level.upper.bound.offset", .min = 0}, WeaponUpperBoundOffset);
    settings.Optional({"MM.bots.level.lerp"}, BotLevelsLerp);
    settings.Optional({"MM.game.extension.enabled"}, ExtendMatchedGames);
}

void BotsGameSettings::Register(SettingsRegistry& settings) {
    // A fresh object supplies the defaults, so they are written once, in the field initializers,
    // and do not depend on what this object holds.
    const BotsGameSettings defaults;
    settings.Optional({"game.bots.max_player_attackers_count"}, MaxPlayerAttackersCount,
                      defaults.MaxPlayerAttackersCount);
    // The literal is deliberate in effect: `defaults.AgroEnabled` is true, and passing it would
    // switch the feature on for tables that do not mention it.
    settings.Optional({"game.bots.agro.enabled"}, AgroEnabled, false);
    settings.Optional({"game.bots.agro.window_size_seconds"}, AgroWindowSizeSeconds, defaults.AgroWindowSizeSeconds);
    settings.Optional({"game.bots.agro.window_sections_count"}, AgroWindowSections, defaults.AgroWindowSections);
    settings.Optional({"game.bots.agro.distance"}, AgroDistance, defaults.AgroDistance);
}

void RateUsSettings::Register(SettingsRegistry& settings) {
    const RateUsSettings defaults;
    settings.Optional({"rate_us.reactivation.enabled"}, ReactivationEnabled, defaults.ReactivationEnabled);
    // The default here is the 30 days of the field initializer, so changing that initializer also
    // changes what is registered.
    settings.Optional({"rate_us.reactivation.period"}, ReactivationPeriod, defaults.ReactivationPeriod);
    settings.Optional({"rate_us.reactivation.version"}, ReactivationVersion, defaults.ReactivationVersion);
}

BundleKey GameResultScoresSettings::GetSettingName(GameMode mode, std::string_view key) {
    // The printed form of the mode is part of the name, so a change to how modes print would
    // change which rows are looked up.
    return Format("game.results.{0}.{1}", mode, key);
}

void GameResultScoresSettings::RegisterFor(GameMode mode, SettingsRegistry& settings) {
    // The defaults come from the base type, so the three modes share them, and an initializer
    // changed in a derived struct would not be seen here. No lower bound is set; the default for
    // deaths is itself negative.
    const GameResultScoresSettings defaults;
    settings.Optional({GetSettingName(mode, "kills")}, Kills, defaults.Kills);
    settings.Optional({GetSettingName(mode, "deaths")}, Deaths, defaults.Deaths);
    settings.Optional({GetSettingName(mode, "assists")}, Assists, defaults.Assists);
    settings.Optional({GetSettingName(mode, "damage")}, Damage, defaults.Damage);
    settings.Optional({GetSettingName(mode, "beacons")}, Beacons, defaults.Beacons);
}

// The result refers to a member of this object and must not outlive it. A new scored mode needs
// its own member and a branch here, or it ends in the exception below.
const GameResultScoresSettings& GameResultSettings::GetScoreSettings(GameMode gameMode) const {
    if (gameMode == GameMode::BeaconRush) {
        return BeaconRush;
    }
    if (gameMode == GameMode::TeamDeathMatch) {
        return TeamDeathMatch;
    }
    if (gameMode == GameMode::FreeForAll) {
        return FreeForAll;
    }
    throw InvalidOperationException(Format("Unexpected game mode: {0}", gameMode));
}

} // namespace Qel::Lumo::Meta::Model
