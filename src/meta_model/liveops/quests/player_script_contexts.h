/*
 * Connects the script interfaces for quest conditions and counters to one player.
 * QuestLifecycleContext looks at the player whenever it is asked, while QuestCounterContext mostly
 * reports on the fields that a handler fills before the quests are updated. Questions about a
 * fight go through Battle(), which supplies empty statistics when GameStatistic is unset, so the
 * inline methods need no check of their own. Both classes hold the player by reference and must
 * not outlive it.
 */
#pragma once

#include "meta_model/liveops/quests/quest_statistics.h"
#include "meta_model/liveops/quests/script_contexts.h"

namespace Qel::Lumo::Meta::Model {

// Declared only, as pointers and references are enough here. Code that reads a member of these
// types needs their full definitions.
class LumoPlayer;
struct CharacterDescription;
struct WeaponDescription;

/// Answers the conditions of quests and offers for the player that owns it.
class QuestLifecycleContext final : public IQuestLifecycleContext {
public:
    explicit QuestLifecycleContext(LumoPlayer& player) : _player(player) {}

    int AccountLevel() override;
    int FactionLevel(const std::string& factionName) override;
    bool IsQuestCompleted(const std::string& questId) override;
    bool IsGrantedQuestCompleted(const std::string& tag) override;
    bool IsContentUnlocked(const std::string& contentBlueprintId) override;
    bool HasContent(const std::string& contentBlueprintId) override;
    bool IsFactionUnlocked(const std::string& factionName) override;
    bool IsOfferCompleted(const std::string& offerId) override;
    bool HadSubscription() override;
    double DaysSincePlayerCreated() override;

private:
    LumoPlayer& _player;
};

/// What has just happened to the player that owns it. A handler fills it in, and the quests then count it.
class QuestCounterContext final : public IQuestCounterContext {
public:
    explicit QuestCounterContext(const LumoPlayer& player) : _player(player) {}

    bool WeaponBought(const Filter& weapon, const Filter& faction) override;
    bool WeaponUpgraded(const Filter& weapon, const Filter& faction) override;
    // Equipping takes no filter, unlike buying and upgrading: whichever weapon was equipped
    // counts.
    bool WeaponEquipped() override { return EquippedWeapon != nullptr; }
    bool CharacterBought(const Filter& character, const Filter& faction) override;
    bool CharacterUpgraded(const Filter& character, const Filter& faction) override;
    bool CharacterEquipped() override { return EquippedCharacter != nullptr; }
    int LootBoxBought(const Filter& slotId) override;
    bool LeagueReached(const std::string& league) override;
    // Tests the field itself, because Battle() would not tell a missing battle from one with empty
    // statistics.
    bool GamePlayed() override { return GameStatistic.HasValue(); }
    bool GameWon() override { return Battle().isWinner; }
    bool PlayedFaction(const std::string& faction) override;
    bool GameFinished() override { return IsResult(GameResultKind::BattleFinished); }
    bool GameEarlyResults() override { return IsResult(GameResultKind::EarlyResult); }
    bool GameFinishedWithEarlyResults() override { return IsResult(GameResultKind::BattleFinishedWithEarlyResult); }
    int Kills(const Filter& character, const Filter& weapon, const Filter& ability) override {
        return QuestStatisticsUtils::Kills(Battle(), character, weapon, ability);
    }
    int Damage(const Filter& character, const Filter& weapon, const Filter& ability) override {
        return QuestStatisticsUtils::Damage(Battle(), character, weapon, ability);
    }
    int KillAssists(const Filter& character) override { return QuestStatisticsUtils::KillAssists(Battle(), character); }
    int CapturedBeacons(const Filter& character) override {
        return QuestStatisticsUtils::CapturedBeacons(Battle(), character);
    }
    int NeutralizedBeacons(const Filter& character) override {
        return QuestStatisticsUtils::NeutralizedBeacons(Battle(), character);
    }
    bool Mvp() override { return Battle().isMvp; }
    int Scores() const { return Battle().scores; }

    // Null means that it did not happen. These pointers refer to descriptions that the context
    // does not own, which must stay alive until the quests have counted them.
    const WeaponDescription* BoughtWeapon = nullptr;
    const WeaponDescription* UpgradedWeapon = nullptr;
    const WeaponDescription* EquippedWeapon = nullptr;
    const CharacterDescription* BoughtCharacter = nullptr;
    const CharacterDescription* UpgradedCharacter = nullptr;
    const CharacterDescription* EquippedCharacter = nullptr;
    /// The slot's id and the number of boxes.
    Maybe<std::pair<std::string, int>> BoughtLootBox;
    // Held by value, so it does not depend on the life of the handler's own data.
    Maybe<QuestStatisticModel> GameStatistic;

private:
    /// Empty statistics when there was no battle.
    const QuestStatisticModel& Battle() const;
    // False without a battle. One statistic has one kind, so the three results that ask here
    // exclude each other.
    bool IsResult(GameResultKind kind) const { return GameStatistic && GameStatistic->gameResultKind == kind; }

    const LumoPlayer& _player;
};

} // namespace Qel::Lumo::Meta::Model
