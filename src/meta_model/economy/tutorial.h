#pragma once

#include "meta_engine/model/player.h"
#include "meta_model/config/parsed.h"

namespace Qel::Lumo::Meta::Model {

/// Which tutorial steps a player has completed.
class ITutorialProgressManager {
public:
    virtual ~ITutorialProgressManager() = default;

    virtual bool IsFinished() const = 0;
    /// Every step is, once the whole tutorial is finished.
    virtual bool IsTutorialStepCompleted(std::string_view tutorialStep) const = 0;
    virtual void MarkTutorialStepAsCompleted(std::string_view tutorialStep) = 0;
};

class TutorialProgressManager final : public ITutorialProgressManager {
public:
    static constexpr std::string_view TutorialFinishedFlag = "metatutorialfinished";

    TutorialProgressManager(const Player& player, bool readonly);

    bool IsFinished() const override;
    void SetIsFinished(bool value) { Write(TutorialFinishedFlag, value); }
    bool IsTutorialStepCompleted(std::string_view tutorialStep) const override {
        return IsFinished() || IsStepFinished(tutorialStep);
    }
    /// Whether this very step was marked.
    bool IsStepFinished(std::string_view tutorialStep) const {
        return _tutorialProgress && _tutorialProgress->Contains(tutorialStep);
    }
    void MarkTutorialStepAsCompleted(std::string_view tutorialStep) override { Write(tutorialStep, true); }

private:
    void Write(std::string_view key, bool value) const;

    Maybe<Item> _tutorialProgress;
};

/// The table "Tutorial". It is checked by the compiler, and read again as it stands at load.
struct TutorialSettings {
    std::string DropTeamName;
    /// How many first battles are against bots only.
    Maybe<int> BotsOnlyBattles;
    /// How long matchmaking seems to search before such a battle.
    TimeSpan BotsOnlyBattlesMmWaitTime;
    Maybe<BlueprintId> MetaTutorialWeapon;
    Maybe<BlueprintId> MetaTutorialCharacter;

    static Parsed<TutorialSettings> Parse(const GameConfig& rawGameConfig, const Blueprints& characters,
                                          const Blueprints& weapons);
    static TutorialSettings LoadFrom(const GameConfig& config);
};

} // namespace Qel::Lumo::Meta::Model
