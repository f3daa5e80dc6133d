#pragma once

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "meta_engine/server/context.h"
#include "meta_model/config/lazy_bundle.h"
#include "meta_model/economy/meta_analytics.h"
#include "meta_model/economy/reward_source.h"
#include "meta_model/economy/rewards_container.h"
#include "meta_model/liveops/quests/quest_type.h"

namespace Qel::Lumo::Meta::Model {

/// The levels of one faction, indexed by level. Level 0 needs no experience and gives nothing.
struct FactionProgressionDescription {
    /// One level.
    struct Entry {
        int Level = 0;
        /// The total experience that reaches it.
        int Exp = 0;
        RewardsContainer Rewards;
        Maybe<std::string> IconTemplate;
    };

    std::vector<Entry> Entries = {Entry{0, 0, {}, {}}};

    const Entry& GetNextOrMax(int level) const;
};

/// The levels of the account, one for every sum of faction levels.
struct AccountProgressionDescription {
    /// One level.
    struct Entry {
        int Level = 0;
        RewardsContainer Rewards;
        Maybe<std::string> IconTemplate;
    };

    std::vector<Entry> Entries = {Entry{0, {}, {}}};
    OrderedMap<Faction, FactionProgressionDescription> Factions;
};

/// Why a faction gained experience.
class FactionGrantExpReason : public AnalyticsReason {
public:
    using AnalyticsReason::AnalyticsReason;

    static FactionGrantExpReason Void() { return {}; }
    static FactionGrantExpReason Game() { return From("game"); }
    static FactionGrantExpReason Tutorial() { return From("tutorial"); }
    static FactionGrantExpReason Cheat() { return From("cheat"); }
    static FactionGrantExpReason Balance() { return From("rebalance"); }
    static FactionGrantExpReason Quest(std::string_view questId, QuestType questType);

private:
    static FactionGrantExpReason From(std::string_view source);
};

/// Makes the granter of one level's rewards.
using RewardsGranterFactory = std::function<std::unique_ptr<IRewardsGranter>(const RewardSource&)>;

/// What the account's and a faction's progress share. Levels count from 0; screens show one more.
class BaseProgression {
public:
    virtual ~BaseProgression() = default;

    virtual int Level() const = 0;

    /// The level up to which the player has seen the level-up screens.
    int LastViewedLevelUp() const;
    void SetLastViewedLevelUp(int value);

protected:
    BaseProgression(const Player& player, const ItemId& itemId) : BackedBundle(player.Items(), itemId) {}

    /// For when a shorter table has taken levels away.
    void LowerLastViewedLevelUp(int level);

    LazyBundle BackedBundle;
};

/// A player's experience and level in one faction.
class FactionProgression final : public BaseProgression {
public:
    FactionProgression(Model::Faction faction, std::shared_ptr<const FactionProgressionDescription> description,
                       const Player& player);

    Model::Faction Faction() const { return _faction; }
    const FactionProgressionDescription& Description() const { return *_description; }

    int Level() const override;
    void SetLevel(int level);
    int TotalExp() const;
    void SetTotalExp(int exp);
    bool IsUnlocked() const;
    void SetIsUnlocked(bool isUnlocked);

    int GetNextLevelExp() const { return _description->GetNextOrMax(Level()).Exp; }
    /// Both run from 0 to 1, and are 1 at the last level.
    float ProgressToNextLevel() const;
    float TotalProgress() const;
    /// The experience still missing to reach `level`.
    int ExpToLevel(int level) const;

    /// Also raises the trigger that some quests wait for.
    void Unlock(PlayerSessionData& sessionData);
    /// Returns the number of levels gained.
    int GrantExp(int amount, const RewardsGranterFactory& rewardsGranterFactory, IMetaAnalytics& analytics,
                 const FactionGrantExpReason& grantExpReason);
    /// Fits level and experience to a changed table, and returns the level. A level that still exists is never lost.
    int DoReBalance(const RewardsGranterFactory& rewardsGranterFactory);

private:
    int LastLevel() const { return static_cast<int>(_description->Entries.size()) - 1; }
    int ThresholdOf(int level) const;
    /// -1 for a negative amount.
    int LevelReachedBy(int exp) const;
    void GrantLevelRewards(int oldLevel, int newLevel, const RewardsGranterFactory& rewardsGranterFactory) const;
    void TrackFactionGrantExp(IMetaAnalytics& analytics, const FactionGrantExpReason& reason, int newExp,
                              int raisedExp) const;
    void TrackFactionLevelUp(IMetaAnalytics& analytics, int level, int raisedLevels) const;

    Model::Faction _faction;
    std::shared_ptr<const FactionProgressionDescription> _description;
};

/// The account's level, which is the sum of the faction levels.
class AccountProgression final : public BaseProgression {
public:
    AccountProgression(const Player& player, std::shared_ptr<const AccountProgressionDescription> description);

    const AccountProgressionDescription& Description() const { return *_description; }
    const OrderedMap<Faction, FactionProgression>& Factions() const { return _factions; }
    const FactionProgression& operator[](Faction faction) const { return _factions.at(faction); }
    FactionProgression& operator[](Faction faction) { return _factions.at(faction); }

    int Level() const override;

    /// Grants the rewards of every faction level crossed, and then those of every account level.
    void GrantExp(Faction faction, int amount, const RewardsGranterFactory& rewardsGranterFactory,
                  IMetaAnalytics& analytics, const FactionGrantExpReason& grantExpReason);
    void DoReBalance(const RewardsGranterFactory& rewardsGranterFactory);

private:
    static void TrackAccountLevelUp(IMetaAnalytics& analytics, int level, int raisedLevels);
    void GrantLevelRewards(int oldLevel, int newLevel, const RewardsGranterFactory& rewardsGranterFactory) const;

    std::shared_ptr<const AccountProgressionDescription> _description;
    OrderedMap<Faction, FactionProgression> _factions;
};

} // namespace Qel::Lumo::Meta::Model
