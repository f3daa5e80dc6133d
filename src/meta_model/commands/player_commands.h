/*
 * Defines small requests that record facts about a player, such as tutorial steps passed, battle
 * results and bans. Several have no members, so their type is the whole message; the others pass
 * their data to Describe under fixed text keys. None of them has a member that names the player it
 * is for.
 */
#pragma once

#include "base/maybe.h"
#include "meta_engine/server/commands.h"
#include "meta_model/liveops/quests/quest_statistics.h"
#include "meta_model/namespaces.h"

// What the client, the battle and the administration record about a player.

namespace Qel::Lumo::Meta::Model {

struct TutorialStepMarkAsCompletedCommand : ICommand {
    // The name has a "Tutorial" part that the C++ namespace lacks, so it cannot be worked out from
    // where the struct stands.
    static constexpr std::string_view FullName = "Qel.Lumo.Meta.Model.Tutorial.TutorialStepMarkAsCompletedCommand";

    // A list, so one command can mark several steps; Finish puts a single one in it.
    std::vector<std::string> steps;

    static TutorialStepMarkAsCompletedCommand Finish();
    void Describe(Fields& fields) { fields("steps", steps); }
};

struct RateUsIncCommand : ICommand {
    static constexpr std::string_view FullName = "Qel.Lumo.Meta.Model.Commands.RateUsIncCommand";
};

struct RateUsCompleteCommand : ICommand {
    static constexpr std::string_view FullName = "Qel.Lumo.Meta.Model.Commands.RateUsCompleteCommand";
};

struct ConfirmV098MigrationCompensationCommand : ICommand {
    static constexpr std::string_view FullName = "Qel.Lumo.Meta.Model.Commands.ConfirmV098MigrationCompensationCommand";
};

struct PlayerAnalyticsRemoveSentEventsCommand : ICommand {
    static constexpr std::string_view FullName = "Qel.Lumo.Meta.Model.Analytics.PlayerAnalyticsRemoveSentEventsCommand";

    // The key repeats the member's spelling, "Send" included, so renaming the member alone does
    // not change the key.
    int LastSendEventId = 0;

    void Describe(Fields& fields) { fields("LastSendEventId", LastSendEventId); }
};

struct TrackPlayerJoinedToGameCommandV1 : ICommand {
    static constexpr std::string_view FullName = "Qel.Lumo.Meta.Model.Commands.TrackPlayerJoinedToGameCommandV1";
};

/// Sent for all the players that it lists; each takes their own entry.
struct SaveGameResultCommand : ICommand {
    static constexpr std::string_view FullName = "Qel.Lumo.Meta.Model.Commands.SaveGameResultCommand";

    std::vector<QuestStatisticModel> GameStatistics;

    void Describe(Fields& fields) { fields("GameStatistics", GameStatistics); }
};

// Carries no reason or duration, and differs from UnbanCommand just in its type and FullName.
struct BanCommand : ICommand {
    static constexpr std::string_view FullName = "Qel.Lumo.Meta.Model.Commands.BanCommand";
};

struct UnbanCommand : ICommand {
    static constexpr std::string_view FullName = "Qel.Lumo.Meta.Model.Commands.UnbanCommand";
};

} // namespace Qel::Lumo::Meta::Model
