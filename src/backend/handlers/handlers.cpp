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

QuestGranterFactory QuestGranters(LumoPlayer& player) {
    return [&player](const PlayerQuest& quest, QuestType type) {
        return std::make_unique<DefaultRewardsGranter>(player, RewardGrantReason::Quest(quest.Id(), type),
                                                       RewardSource::Quest(quest.Id()));
    };
}

bool HasAccess(const LumoPlayer& player, const PlayerWeeklyCalendar& calendar) {
    const auto subscription = player.Subscriptions.GetActiveSubscription(player.Now);
    return !calendar.Description().SubscriptionTier ||
           (subscription && HasWeeklyCalendarAccess(subscription->Bonuses, calendar.Id()));
}

} // namespace Qel::Lumo::Backend
