/*
 * Keeps a player's experience and level in each faction, and takes the account level as the sum of
 * the faction levels. Experience enters through AccountProgression::GrantExp, which hands it to
 * one FactionProgression; that stores the new total and level, pays the faction rewards and
 * returns how many levels were crossed, and the account then pays its own rewards for as many
 * levels. DoReBalance fits the stored values to changed level tables along a similar path. The
 * values live in bundles backed by the player's items, so a level has to be read before a grant to
 * know where the grant started.
 */
#include "meta_model/liveops/progression.h"

#include <algorithm>
#include <utility>

#include "meta_model/config/bundle_companion.h"
#include "meta_model/economy/keys.h"
#include "meta_model/economy/within.h"
#include "meta_model/liveops/quests/quest_triggers.h"

namespace Qel::Lumo::Meta::Model {

namespace {

namespace Stored = Keys::AccountProgression::Player;

// An empty span counts as complete, which avoids a division by zero and gives the last level its
// 1, since there the next threshold is the level's own. Experience below the starting threshold is
// clamped to 0.
float Fraction(int part, int whole) {
    return whole <= 0 ? 1.0F : std::clamp(static_cast<float>(part) / static_cast<float>(whole), 0.0F, 1.0F);
}

} // namespace

// With levels 0 to 5, both 4 and 5 give entry 5. Entries must not be empty, or back() has nothing
// to return.
const FactionProgressionDescription::Entry& FactionProgressionDescription::GetNextOrMax(int level) const {
    const auto next = std::ranges::find(Entries, level + 1, &Entry::Level);
    return next != Entries.end() ? *next : Entries.back();
}

FactionGrantExpReason FactionGrantExpReason::Quest(std::string_view questId, QuestType questType) {
    return FactionGrantExpReason(
        BundleSnapshot{{"source", "quest"}, {"quest_id", questId}, {"sub_type", AnalyticsNameOf(questType)}});
}

FactionGrantExpReason FactionGrantExpReason::From(std::string_view source) {
    return FactionGrantExpReason(BundleSnapshot{{"source", source}});
}

int BaseProgression::LastViewedLevelUp() const {
    return BackedBundle.GetAsInt(Stored::LastViewedLevelUp, 0);
}

void BaseProgression::SetLastViewedLevelUp(int value) {
    // The upper bound is the level as stored now, so a new level must be stored before it can be
    // marked as viewed.
    if (value < 1 || value > Level()) {
        throw ArgumentOutOfRangeException("Value should be greater than zero and less or equal to current level");
    }
    BackedBundle.Set(Stored::LastViewedLevelUp, value);
}

// Bypasses the range check of SetLastViewedLevelUp, so it can store 0, and it never raises the
// value.
void BaseProgression::LowerLastViewedLevelUp(int level) {
    if (level < LastViewedLevelUp()) {
        BackedBundle.Set(Stored::LastViewedLevelUp, level);
    }
}

FactionProgression::FactionProgression(Model::Faction faction,
                                       std::shared_ptr<const FactionProgressionDescription> description,
                                       const Player& player)
    : BaseProgression(player, Keys::AccountProgression::FactionProgressionItemId(faction)), _faction(faction),
      _description(std::move(description)) {}

int FactionProgression::Level() const {
    return BackedBundle.GetAsInt(Stored::Level, 0);
}

void FactionProgression::SetLevel(int level) {
    BackedBundle.Set(Stored::Level, level);
}

int FactionProgression::TotalExp() const {
    return BackedBundle.GetAsInt(Stored::Exp, 0);
}

void FactionProgression::SetTotalExp(int exp) {
    BackedBundle.Set(Stored::Exp, exp);
}

bool FactionProgression::IsUnlocked() const {
    return BundleValueProviderCompanion::GetAsBool(BackedBundle, Stored::IsUnlocked, false);
}

void FactionProgression::SetIsUnlocked(bool isUnlocked) {
    BackedBundle.Set(Stored::IsUnlocked, isUnlocked);
}

// With thresholds 100 and 250 around the current level, a total of 175 gives 75 / 150 = 0.5.
float FactionProgression::ProgressToNextLevel() const {
    const int reached = ThresholdOf(Level());
    return Fraction(TotalExp() - reached, GetNextLevelExp() - reached);
}

float FactionProgression::TotalProgress() const {
    return Fraction(TotalExp(), ThresholdOf(LastLevel()));
}

// A level beyond the table counts as the last one, and a level already reached gives 0.
int FactionProgression::ExpToLevel(int level) const {
    return std::max(0, ThresholdOf(level) - TotalExp());
}

void FactionProgression::Unlock(PlayerSessionData& sessionData) {
    SetIsUnlocked(true);
    QuestsPlayerContextDataCompanion::SetQuestTrigger(sessionData, QuestTrigger::FactionUnlocked);
}

// With thresholds 0, 100 and 250, a total of 80 and an amount of 300, only 170 is gained: the
// total becomes 250, the level goes from 0 to 2, and 2 is returned.
int FactionProgression::GrantExp(int amount, const RewardsGranterFactory& rewardsGranterFactory,
                                 IMetaAnalytics& analytics, const FactionGrantExpReason& grantExpReason) {
    const int gained = std::min(amount, ExpToLevel(LastLevel()));
    // Covers a zero or negative amount as well as a faction already at its cap; nothing is stored
    // or tracked.
    if (gained <= 0) {
        return 0;
    }
    const int newExp = TotalExp() + gained;
    const int oldLevel = Level();
    // The level must not drop when the stored total lies below the threshold of the stored level.
    const int newLevel = std::max(oldLevel, LevelReachedBy(newExp));

    // Stored before the rewards are granted, since one of them may be more experience of this faction.
    SetTotalExp(newExp);
    SetLevel(newLevel);
    GrantLevelRewards(oldLevel, newLevel, rewardsGranterFactory);

    // newExp is the total this grant produced, even if a reward has added more experience since.
    TrackFactionGrantExp(analytics, grantExpReason, newExp, gained);
    if (newLevel > oldLevel) {
        TrackFactionLevelUp(analytics, newLevel, newLevel - oldLevel);
    }
    return newLevel - oldLevel;
}

int FactionProgression::DoReBalance(const RewardsGranterFactory& rewardsGranterFactory) {
    const int level = Level();
    // The table has become shorter. Level and total drop to its end, and no rewards are paid.
    if (level > LastLevel()) {
        SetLevel(LastLevel());
        SetTotalExp(ThresholdOf(LastLevel()));
        LowerLastViewedLevelUp(LastLevel());
        return LastLevel();
    }
    const int reached = LevelReachedBy(TotalExp());
    if (reached > level) {
        SetLevel(reached);
        // Experience beyond the last threshold is cut off, the same cap that GrantExp keeps.
        if (reached == LastLevel()) {
            SetTotalExp(ThresholdOf(reached));
        }
        GrantLevelRewards(level, reached, rewardsGranterFactory);
        return reached;
    }
    // The thresholds have risen, so the total is lifted instead of the level being taken away: at
    // level 1 with 120 experience and a new threshold of 150, the total becomes 150. A negative
    // total is left as it is.
    if (reached >= 0 && reached < level) {
        SetTotalExp(ThresholdOf(level));
    }
    return level;
}

// Levels above the table are clamped to the last; negative ones are not, so callers must pass 0 or
// more.
int FactionProgression::ThresholdOf(int level) const {
    return At(_description->Entries, std::min(level, LastLevel())).Exp;
}

// Finds the first entry that needs more than exp and steps back one, so the entries must ascend by
// Exp. With 0, 100 and 250, exp 100 stops at index 2 and gives level 1.
int FactionProgression::LevelReachedBy(int exp) const {
    const auto& levels = _description->Entries;
    return static_cast<int>(std::ranges::upper_bound(levels, exp, {}, &FactionProgressionDescription::Entry::Exp) -
                            levels.begin()) -
           1;
}

// Pays for the levels above oldLevel up to and including newLevel, and for none if newLevel is not
// higher. The reward source gets the level as screens show it, one more than the index.
void FactionProgression::GrantLevelRewards(int oldLevel, int newLevel,
                                           const RewardsGranterFactory& rewardsGranterFactory) const {
    for (int level = oldLevel + 1; level <= newLevel; ++level) {
        rewardsGranterFactory(RewardSource::FactionLevelUp(_faction, level + 1))
            ->Grant(At(_description->Entries, level).Rewards);
    }
}

void FactionProgression::TrackFactionGrantExp(IMetaAnalytics& analytics, const FactionGrantExpReason& reason,
                                              int newExp, int raisedExp) const {
    const Bundle attributes;
    reason.FillAnalyticsEventAttrs(attributes);
    attributes.Set("value", newExp);
    attributes.Set("faction", _faction.Name());
    attributes.Set("raised_exp", raisedExp);
    analytics.Track("exp_receive", attributes);
}

void FactionProgression::TrackFactionLevelUp(IMetaAnalytics& analytics, int level, int raisedLevels) const {
    analytics.Track(
        "faction_level_up",
        Bundle(BundleSnapshot{{"new_level", level}, {"faction", _faction.Name()}, {"raised_levels", raisedLevels}}));
}

AccountProgression::AccountProgression(const Player& player,
                                       std::shared_ptr<const AccountProgressionDescription> description)
    : BaseProgression(player, Keys::AccountProgression::AccountProgressionItemId),
      _description(std::move(description)) {
    // Reads the member, since the parameter has been moved from. The description must hold every
    // faction, as each is looked up here.
    for (const Faction faction : Faction::All) {
        _factions.try_emplace(faction, faction, Within(_description, _description->Factions.at(faction)), player);
    }
}

int AccountProgression::Level() const {
    int sum = 0;
    for (const auto& [faction, progression] : _factions) {
        sum += progression.Level();
    }
    return sum;
}

void AccountProgression::GrantExp(Faction faction, int amount, const RewardsGranterFactory& rewardsGranterFactory,
                                  IMetaAnalytics& analytics, const FactionGrantExpReason& grantExpReason) {
    // Has to be read first, because the faction stores its new level during the call below.
    const int oldLevel = Level();
    const int raised = _factions.at(faction).GrantExp(amount, rewardsGranterFactory, analytics, grantExpReason);
    if (raised > 0) {
        // Uses oldLevel + raised and not Level(), which may already include levels that a reward
        // brought through a nested grant.
        GrantLevelRewards(oldLevel, oldLevel + raised, rewardsGranterFactory);
        TrackAccountLevelUp(analytics, Level(), raised);
    }
}

// Rewards follow the net change of the sum: if one faction loses 1 level and another gains 3, the
// account pays for 2. If the sum falls, only the last viewed level is adjusted.
void AccountProgression::DoReBalance(const RewardsGranterFactory& rewardsGranterFactory) {
    const int oldLevel = Level();
    int newLevel = 0;
    for (auto& [faction, progression] : _factions) {
        newLevel += progression.DoReBalance(rewardsGranterFactory);
    }
    if (newLevel < oldLevel) {
        LowerLastViewedLevelUp(newLevel);
    }
    GrantLevelRewards(oldLevel, newLevel, rewardsGranterFactory);
}

void AccountProgression::TrackAccountLevelUp(IMetaAnalytics& analytics, int level, int raisedLevels) {
    analytics.Track("account_level_up", Bundle(BundleSnapshot{{"new_level", level}, {"raised_levels", raisedLevels}}));
}

void AccountProgression::GrantLevelRewards(int oldLevel, int newLevel,
                                           const RewardsGranterFactory& rewardsGranterFactory) const {
    // The account table needs an entry for every sum of faction levels that can be reached.
    for (int level = oldLevel + 1; level <= newLevel; ++level) {
        rewardsGranterFactory(RewardSource::AccountLevelUp(level + 1))->Grant(At(_description->Entries, level).Rewards);
    }
}

} // namespace Qel::Lumo::Meta::Model
