/*
 * Checks who sent a command and turns failures into refusals. A command registered through
 * `Handlers` first has its sender compared with the operation source, and then runs inside
 * `AsRefusal`, so a failed rule reaches the client as a `LumoException`.
 */
#include "backend/handlers/handlers.h"

namespace Qel::Lumo::Backend {

using namespace Model;

void AsRefusal(const std::function<void()>& rule) {
    try {
        rule();
    } catch (const Shared::LumoException&) {
        throw;
    } catch (const Exception& failure) {
        // Not kept as the cause, since clients look for the meta engine's exception among causes too.
        throw Shared::LumoException(failure.Message());
    }
}

void Handlers::RequireSender(Sender sender, Engine::OperationSource source) {
    switch (sender) {
    case Sender::Player:
        return;
    case Sender::GameServer:
        Require(source == Engine::OperationSource::GameServer, "Only a battle server may report this");
        return;
    case Sender::Developer:
        Require(MetaSetup::AllowCheats, "Cheats are not allowed");
        return;
    }
}

QuestGranterFactory QuestGranters(LumoPlayer& player) {
    // The factory holds `player` by reference, so it must not outlive the player.
    return [&player](const PlayerQuest& quest, QuestType type) {
        return std::make_unique<DefaultRewardsGranter>(player, RewardGrantReason::Quest(quest.Id(), type),
                                                       RewardSource::Quest(quest.Id()));
    };
}

bool HasAccess(const LumoPlayer& player, const PlayerWeeklyCalendar& calendar) {
    const auto subscription = player.Subscriptions.GetActiveSubscription(player.Now);
    // A calendar without a tier passes at once. With one, a subscription must be active at
    // `player.Now`, and its bonuses must cover this calendar's id.
    return !calendar.Description().SubscriptionTier ||
           (subscription && HasWeeklyCalendarAccess(subscription->Bonuses, calendar.Id()));
}

} // namespace Qel::Lumo::Backend
