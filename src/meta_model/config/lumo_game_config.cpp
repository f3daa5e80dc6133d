/*
 * Builds the typed configuration from a compiled one and answers a few lookups on it. CreateFrom
 * reads the rewards first, because many loaders need them, then fills most fields in one
 * initializer. The fields that depend on others, or on whether a game server asks, are set
 * afterwards, and the whole is then frozen behind a pointer to const. The match duration passes
 * through a transformer while the settings are read, and TdmDuration later picks it up by the same
 * key.
 */
#include "meta_model/config/lumo_game_config.h"

#include "meta_model/config/validation_helpers.h"
#include "meta_model/economy/rewards_config.h"
#include "meta_model/economy/shops/loot_box_config.h"
#include "meta_model/economy/shops/offers_config.h"
#include "meta_model/economy/shops/subscriptions_config.h"
#include "meta_model/liveops/progression_config.h"
#include "meta_model/liveops/quests/quests_config.h"
#include "meta_model/liveops/weekly_calendar_config.h"

namespace Qel::Lumo::Meta::Model {
namespace {

// Used both to convert the setting and to read it back, so the two can't drift apart.
const BundleKey TdmDurationKey{"TDM.Duration"};

}

std::shared_ptr<const LumoGameConfig> LumoGameConfig::CreateFrom(const GameConfig& source, bool gameServer) {
    const auto rewards = RewardsCollection::From(source);
    // Runs only if the leagues blueprint exists; otherwise `Leagues` stays absent.
    const auto readLeagues = [&](const Blueprint& ladder) {
        return LeaguesConfig::CreateFrom(LeaguesConfigDto::From(ladder), rewards);
    };
    // Fields not named here start out with their defaults. Designated initializers must follow the
    // order of declaration in the struct, so a new field needs the same position in both places.
    LumoGameConfig config{
        .Source = source,
        .Characters = CharacterDescriptionsLoader::LoadCharacters(source),
        .Weapons = WeaponDescriptionsLoader::LoadWeapons(source),
        .Tutorial = TutorialSettings::LoadFrom(source),
        .PredefinedDropTeams = PredefinedDropTeamsLoader::LoadDropTeams(source),
        .FactionAbilities = FactionAbilityDescriptionsLoader::Load(source),
        .AccountProgression = AccountProgressionConfig::ExtractFromIntermediateConfig(source, rewards),
        .GameModes = GameModeDescription::FromIntermediateConfig(source),
        .CurrencyShopDescription = CurrencyShopLoader::LoadShopDescription(source, rewards),
        .DropTeams = DropTeamsConfigFromIntermediate::Transform(source),
        .Maps = MapsLoader::Load(source),
        .Settings = CommonSettings::CreateFrom(source, TdmConfigExtensions::TdmTransformers()),
        .TypedSettings = TypedCommonSettings::Create(source),
        .BotsGameSettings = Model::BotsGameSettings::Create(source),
        .WeeklyCalendars = WeeklyCalendarConfig::Deserialize(source, rewards),
        .LootBoxShop = LootBoxShopConfig::InternalToModel(source, rewards),
        .MatchmakingSettings = Model::MatchmakingSettings::Create(source),
        .Abilities = AbilitiesConfigLoadModule::LoadAbilities(source),
        .Subscriptions = SubscriptionsCollectionSerializer::Deserialize(source),
        .VezavidBoss = VezavidBossConfigParser::Load(source),
        .GameResultSettings = {BeaconRushScoreSettings::Create(source), TeamDeathMatchScoreSettings::Create(source),
                               FreeForAllScoreSettings::Create(source)},
        .RateUsSettings = Model::RateUsSettings::Create(source),
        .Leagues = source.Blueprints.FindById(LeaguesConfigKeys::LeaguesBlueprintId).Map(readLeagues),
    };
    // Takes the subscriptions from the config itself, so it has to wait until the initializer has
    // filled them.
    config.SubscriptionsShop = SubscriptionsShopSerializer::Deserialize(source, config.Subscriptions);
    if (!gameServer) {
        config.Quests = QuestsConfigFromIntermediate::Transform(source, rewards);
        config.Events = EventsSerializer::Deserialize(source);
        config.Offers = OffersSerializer::Deserialize(source, rewards);
    }
    // The general calendar is copied out and also stays in the list.
    const auto general = std::ranges::find(config.WeeklyCalendars, WeeklyCalendarDescription::GeneralCalendarId,
                                           &WeeklyCalendarDescription::Id);
    config.WeeklyCalendar =
        general != config.WeeklyCalendars.end() ? *general : WeeklyCalendarConfig::DefaultGeneralCalendar();
    // Bot teams are copies too: a team flagged for bots is still found among the predefined ones.
    for (const auto& [name, team] : config.PredefinedDropTeams) {
        if (team.UsedForBots) {
            config.BotsDropTeams.Add(team);
        }
    }
    return std::make_shared<const LumoGameConfig>(std::move(config));
}

// Weapons are searched first, so a weapon hides a robot of the same id. The bare pointer keeps
// nothing alive: the caller must hold on to the config while using it.
const ItemDescription* LumoGameConfig::FindItem(const BlueprintId& id) const {
    if (const auto* weapon = Weapons.Find(id)) {
        return weapon->get();
    }
    const auto* robot = Characters.Find(id);
    return robot ? robot->get() : nullptr;
}

// Absent when the settings lack the key.
Maybe<TimeSpan> LumoGameConfig::TdmDuration() const {
    return Settings.Find(TdmDurationKey).Map(&BundleValue::AsTimeSpan);
}

int GameModeUtils::GetMaxPlayerCount(GameMode gameMode, const LumoGameConfig& gameConfig) {
    // Team modes count both sides: a limit of 5 players in a team gives 10.
    const bool hasTeams = gameMode == GameMode::TeamDeathMatch || gameMode == GameMode::BeaconRush;
    return hasTeams ? 2 * gameConfig.MatchmakingSettings.MaxPlayersInTeam : 1;
}

// The parser passes the same transformers when it validates the settings, so both accept the
// duration by one rule.
CommonSettings::Transformers TdmConfigExtensions::TdmTransformers() {
    const auto asTimeSpan = [](const Blueprint& table, const BundleKey& key, const BundleValue& value) {
        return ValidationHelpers::ValidatedTimeSpan(table, key, value).Map([](TimeSpan span) {
            return BundleValue(span);
        });
    };
    return {{TdmDurationKey, asTimeSpan}};
}

} // namespace Qel::Lumo::Meta::Model
