#pragma once

#include "meta_engine/server/context.h"
#include "meta_model/config/lumo_game_config.h"
#include "meta_model/economy/player_records.h"
#include "meta_model/economy/shops/loot_box_shop.h"
#include "meta_model/economy/wallet.h"
#include "meta_model/items/character.h"
#include "meta_model/items/drop_teams/player_drop_teams.h"
#include "meta_model/items/weapon.h"
#include "meta_model/liveops/leagues.h"
#include "meta_model/liveops/quests/player_script_contexts.h"
#include "meta_model/liveops/quests/quests_manager.h"

namespace Qel::Lumo::Meta::Model {

/// The typed view of one player, on which every rule of the meta game works. With a command's context it is writable;
/// without, as on the client, it is read-only. Its members point back at it, so it never moves. One thread at a time.
class LumoPlayer {
public:
    LumoPlayer(const Player& player, VersionedGameConfig config, const Context* context = nullptr);
    LumoPlayer(const LumoPlayer&) = delete;
    LumoPlayer& operator=(const LumoPlayer&) = delete;

    const std::string& Id() const { return Raw.Id().Value(); }
    std::string Name() const { return Raw.Name(); }

    Maybe<DateTime> CreatedAt() const;
    void SetCreatedAtDate(DateTime createdAt);
    bool Banned() const;
    void SetBanned(bool banned);
    Faction CurrentFaction() const;
    void SetCurrentFaction(Faction faction);
    int BattlesCount() const;
    void SetBattlesCount(int count);
    int GamesStartedCount() const;
    void SetGamesStartedCount(int count);
    /// The last day since registration for which a return was reported.
    int TrackedRetentionDay() const;
    void SetTrackedRetentionDay(int day);
    Maybe<V098Compensation::Amounts> Migration098Compensation() const { return V098Compensation::Get(Raw); }

    /// The general calendar; null when there is none.
    const PlayerWeeklyCalendar* WeeklyCalendar() const;

    const Player Raw;
    /// The command's time or, without one, when this view was made.
    const DateTime Now;
    const VersionedGameConfig Config;
    PlayerSubscriptions Subscriptions;
    MetaAnalytics Analytics;
    TutorialProgressManager Tutorial;
    LumoWallet Wallet;
    CharactersCollection Characters;
    WeaponsCollection Weapons;
    PlayerDropTeams DropTeams;
    Model::AccountProgression AccountProgression;
    Model::QuestsManager QuestsManager;
    Model::OffersManager OffersManager;
    Model::QuestLifecycleContext QuestLifecycleContext{*this};
    LeaguesPlayerTrait Leagues;
    Model::QuestCounterContext QuestCounterContext{*this};
    std::vector<PlayerWeeklyCalendar> WeeklyCalendars;
    PlayerLootBoxShop LootBoxShop;
    Model::RateUs RateUs;

private:
    LazyBundle _commonData;
};

/// Answers unlock requirements for one player.
class LumoUnlocker final : public IUnlocker {
public:
    explicit LumoUnlocker(LumoPlayer& player) : _player(player) {}

    bool IsLocked(const Requirement& requirement) const override;
    void Unlock(const Requirement& requirement) const override;

private:
    LumoPlayer& _player;
};

/// The meta server's way to the typed player.
namespace PlayerUtils {

/// The same writable player for all hooks and handlers of one operation.
LumoPlayer& From(Context& context);
/// The next `From` builds a new player, and the old one dies.
void ResetPlayerCache(Context& context);
/// Typed once for each configuration, for the life of the process. Any thread may ask.
VersionedGameConfig GetGameConfig(const Versioned<GameConfig>& gameConfig);
void ResetConfigCache();
void SetMigrationContext(Context& context);
bool IsMigrationContext(Context& context);

} // namespace PlayerUtils

} // namespace Qel::Lumo::Meta::Model
