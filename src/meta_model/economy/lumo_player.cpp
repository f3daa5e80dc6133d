/*
 * Gathers one player's state, typed config and services into a LumoPlayer and keeps it for reuse.
 * PlayerUtils::From takes the config from a process-wide cache, builds the player on the first
 * call for a context and returns that same object afterwards, until ResetPlayerCache. Simple
 * values such as the faction and the counters live in one item, common_data, and most have a
 * default for when nothing is stored. LumoUnlocker applies unlock requirements to the player's
 * wallet or account progression.
 */
#include "meta_model/economy/lumo_player.h"

#include "base/clock.h"
#include "base/overloaded.h"
#include "meta_model/config/bundle_companion.h"
#include "meta_model/economy/sequences.h"
#include "meta_model/economy/within.h"

namespace Qel::Lumo::Meta::Model {

using namespace BundleValueProviderCompanion;

namespace {

const BundleKey BattlesCountKey{"battles_count"};
const BundleKey GamesStartedKey{"started_games_count"};
const BundleKey CreatedAtKey{"created_at"};
const BundleKey FactionKey{"selected_faction"};
const BundleKey BannedKey{"banned"};
const BundleKey TrackedRetentionDayKey{"ret_tracked_day"};

constexpr std::string_view PlayerKey = "LumoPlayer";
constexpr std::string_view MigrationKey = "migration";

template <class T>
std::shared_ptr<const T> WithinIfAny(const std::shared_ptr<const LumoGameConfig>& config, const Maybe<T>& part) {
    // Gives null when the config lacks this optional part, so the quests and leagues built from it
    // have to accept null.
    return part ? Within(config, *part) : nullptr;
}

struct ConfigCache {
    std::mutex mutex;
    std::map<Version, std::shared_ptr<const LumoGameConfig>> configs;
};

ConfigCache& CachedConfigs() {
    static ConfigCache cache;
    return cache;
}

} // namespace

// Members are initialised in the order the class declares them, so Raw, Now, Config, Subscriptions
// and Analytics must be declared before the members that use them. Leagues receives *this while
// later members are not yet built, so its Create must not read those. The config parameter is
// moved from, which is why the other initialisers read the Config member. Without a context, Now
// comes from the clock and the transaction id is empty.
LumoPlayer::LumoPlayer(const Player& player, VersionedGameConfig config, const Context* context)
    : Raw(player), Now(context ? context->Now : Clock::UtcNow()), Config(std::move(config)),
      Subscriptions(Raw, Within(Config.Value, Config.Value->Subscriptions)),
      Analytics(MetaAnalytics::Create(Raw, context ? context->TransactionId.Value() : "",
                                      Subscriptions.GetActiveSubscription(Now).Map(&ActiveSubscription::Id), !context)),
      Tutorial(Raw, !context), Wallet(Raw.Wallet(), Analytics), Characters(Raw, *Config.Value, !context),
      Weapons(Raw, *Config.Value, !context), DropTeams(Raw, Config.Value->DropTeams),
      AccountProgression(Raw, Within(Config.Value, Config.Value->AccountProgression)),
      QuestsManager(QuestsManager::From(Raw, WithinIfAny(Config.Value, Config.Value->Quests),
                                        Within(Config.Value, Config.Value->Events), Analytics, !context)),
      OffersManager(Raw, Within(Config.Value, Config.Value->Offers), Within(Config.Value, Config.Value->Events)),
      Leagues(LeaguesPlayerTrait::Create(Raw, WithinIfAny(Config.Value, Config.Value->Leagues), *this, !context)),
      WeeklyCalendars(
          Mapped(Config.Value->WeeklyCalendars,
                 [this](const auto& calendar) { return PlayerWeeklyCalendar(Raw, Within(Config.Value, calendar)); })),
      LootBoxShop(Raw, Within(Config.Value, Config.Value->LootBoxShop)), RateUs(Raw),
      _commonData(Raw.Items(), ItemId("common_data")) {}

Maybe<DateTime> LumoPlayer::CreatedAt() const {
    return FindAsDateTime(_commonData, CreatedAtKey);
}

void LumoPlayer::SetCreatedAtDate(DateTime createdAt) {
    _commonData.Set(CreatedAtKey, createdAt);
}

bool LumoPlayer::Banned() const {
    return GetAsBool(_commonData, BannedKey, false);
}

void LumoPlayer::SetBanned(bool banned) {
    _commonData.Set(BannedKey, banned);
}

Faction LumoPlayer::CurrentFaction() const {
    return _commonData.FindAsString(FactionKey).Map(Faction::ValueOf).GetOrElse(Faction::Vezavid);
}

void LumoPlayer::SetCurrentFaction(Faction faction) {
    _commonData.Set(FactionKey, faction.Name());
}

int LumoPlayer::BattlesCount() const {
    return _commonData.GetAsInt(BattlesCountKey, 0);
}

void LumoPlayer::SetBattlesCount(int count) {
    _commonData.Set(BattlesCountKey, count);
}

int LumoPlayer::GamesStartedCount() const {
    // Falls back to the battle count until it has a value of its own: with 12 battles and nothing
    // stored it returns 12.
    return _commonData.GetAsInt(GamesStartedKey, BattlesCount());
}

void LumoPlayer::SetGamesStartedCount(int count) {
    _commonData.Set(GamesStartedKey, count);
}

int LumoPlayer::TrackedRetentionDay() const {
    // The default 0 is not a significant day, so it does not hold back a player's first retention
    // event.
    return _commonData.GetAsInt(TrackedRetentionDayKey, 0);
}

void LumoPlayer::SetTrackedRetentionDay(int day) {
    _commonData.Set(TrackedRetentionDayKey, day);
}

const PlayerWeeklyCalendar* LumoPlayer::WeeklyCalendar() const {
    return FindSingle(WeeklyCalendars, [](const PlayerWeeklyCalendar& calendar) {
        return calendar.Id() == WeeklyCalendarDescription::GeneralCalendarId;
    });
}

bool LumoUnlocker::IsLocked(const Requirement& requirement) const {
    // A price counts as locked even when the player could pay it, since only Unlock does that. The
    // generic lambda takes the remaining kinds of requirement, which must offer IsLocked and
    // Unlock over the account progression.
    return std::visit(Overloaded{[](const PriceRequirement&) { return true; },
                                 [this](const auto& level) { return level.IsLocked(_player.AccountProgression); }},
                      requirement);
}

void LumoUnlocker::Unlock(const Requirement& requirement) const {
    std::visit(Overloaded{[this](const PriceRequirement& price) { price.Unlock(_player.Wallet); },
                          [this](const auto& level) { level.Unlock(_player.AccountProgression); }},
               requirement);
}

LumoPlayer& PlayerUtils::From(Context& context) {
    using Kept = std::shared_ptr<LumoPlayer>;
    // The value must be stored as exactly this pointer type for TryGet to find it. The context
    // owns the player, so the returned reference is good only while the context holds the pointer.
    if (!context.Temp.TryGet<Kept>(PlayerKey)) {
        context.Temp.Set(PlayerKey,
                         std::make_shared<LumoPlayer>(context.Player, GetGameConfig(context.Config), &context));
    }
    return *context.Temp.Get<Kept>(PlayerKey);
}

void PlayerUtils::ResetPlayerCache(Context& context) {
    // Drops the context's hold on the player, so a reference obtained earlier from From must not
    // be used after this.
    context.Temp.Set(PlayerKey, {});
}

VersionedGameConfig PlayerUtils::GetGameConfig(const Versioned<GameConfig>& gameConfig) {
    ConfigCache& cache = CachedConfigs();
    // Held while a config is built too, so two threads cannot build the same version at once; the
    // second waits and finds the first one's result.
    const std::scoped_lock lock(cache.mutex);
    auto& typed = cache.configs[gameConfig.Version];
    // Two servers of one process may give the same number to different tables.
    if (!typed || typed->Source != gameConfig.Value) {
        // If this throws on a new version, the empty entry stays and the next call tries again.
        typed = LumoGameConfig::CreateFrom(gameConfig.Value, false);
    }
    // The caller shares ownership, so its config outlives a later replacement in the cache or a
    // ResetConfigCache.
    return {typed, gameConfig.Version};
}

void PlayerUtils::ResetConfigCache() {
    ConfigCache& cache = CachedConfigs();
    const std::scoped_lock lock(cache.mutex);
    cache.configs.clear();
}

void PlayerUtils::SetMigrationContext(Context& context) {
    context.Temp.Set(MigrationKey, true);
}

bool PlayerUtils::IsMigrationContext(Context& context) {
    // Tests for presence, not value: a stored false would count as well.
    return context.Temp.TryGet<bool>(MigrationKey) != nullptr;
}

} // namespace Qel::Lumo::Meta::Model
