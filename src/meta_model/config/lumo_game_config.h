#pragma once

#include "meta_engine/model/version.h"
#include "meta_model/config/maps.h"
#include "meta_model/config/settings.h"
#include "meta_model/config/unlocks.h"
#include "meta_model/economy/shops/currency_shop.h"
#include "meta_model/economy/shops/loot_box_description.h"
#include "meta_model/economy/shops/offers.h"
#include "meta_model/economy/shops/subscriptions.h"
#include "meta_model/economy/tutorial.h"
#include "meta_model/items/abilities/ability_description.h"
#include "meta_model/items/descriptions.h"
#include "meta_model/items/drop_teams/drop_teams_config.h"
#include "meta_model/items/drop_teams/predefined_drop_teams.h"
#include "meta_model/items/vezavid_boss.h"
#include "meta_model/liveops/leagues_config.h"
#include "meta_model/liveops/progression.h"
#include "meta_model/liveops/quests/quest_descriptions.h"
#include "meta_model/liveops/weekly_calendar.h"

namespace Qel::Lumo::Meta::Model {

/// Everything that one compiled configuration says, read once and then shared between threads.
struct LumoGameConfig {
    /// A battle server reads no quests, events or offers. Malformed data throws.
    static std::shared_ptr<const LumoGameConfig> CreateFrom(const GameConfig& source, bool gameServer);

    /// The weapon, or else the robot, of that id; null when there is neither.
    const ItemDescription* FindItem(const BlueprintId& id) const;
    Maybe<TimeSpan> TdmDuration() const;

    GameConfig Source;
    CharacterDescriptions Characters;
    WeaponDescriptions Weapons;
    TutorialSettings Tutorial;
    ByDropTeamName<PredefinedDropTeam> PredefinedDropTeams;
    /// Those of the above that matchmaking may give to bots.
    DropTeamsCollection BotsDropTeams;
    OrderedMap<Faction, FactionAbilityDescription> FactionAbilities;
    AccountProgressionDescription AccountProgression;
    GameModeDescription::ByMode GameModes;
    Maybe<QuestsConfig> Quests;
    EventDescriptions Events;
    OfferDescriptions Offers;
    Model::CurrencyShopDescription CurrencyShopDescription;
    DropTeamsConfig DropTeams;
    MapsCollection Maps;
    CommonSettings Settings;
    TypedCommonSettings TypedSettings;
    Model::BotsGameSettings BotsGameSettings;
    /// The general one among the calendars, or an empty one.
    WeeklyCalendarDescription WeeklyCalendar;
    std::vector<WeeklyCalendarDescription> WeeklyCalendars;
    LootBoxShopDescription LootBoxShop;
    Model::MatchmakingSettings MatchmakingSettings;
    AbilitiesCollection Abilities;
    SubscriptionsCollection Subscriptions;
    Model::SubscriptionsShop SubscriptionsShop;
    Maybe<VezavidBossDto> VezavidBoss;
    Model::GameResultSettings GameResultSettings;
    Model::RateUsSettings RateUsSettings;
    Maybe<LeaguesConfig> Leagues;
};

using VersionedGameConfig = Versioned<std::shared_ptr<const LumoGameConfig>>;

namespace GameModeUtils {
int GetMaxPlayerCount(GameMode gameMode, const LumoGameConfig& gameConfig);
}

namespace TdmConfigExtensions {
/// Reads "TDM.Duration" of the common settings as a time span.
CommonSettings::Transformers TdmTransformers();
} // namespace TdmConfigExtensions

} // namespace Qel::Lumo::Meta::Model
