#pragma once

#include "meta_model/economy/currency_move_reason.h"
#include "meta_model/economy/reward_source.h"
#include "meta_model/economy/rewards_container.h"
#include "meta_model/liveops/progression.h"

namespace Qel::Lumo::Meta::Model {

class LumoPlayer;
class RewardReceivedEvent;

/// Why something is granted, as the wallet and the progression each report it.
struct RewardGrantReason {
    CurrencyMoveReason CurrencyMove;
    FactionGrantExpReason FactionGrantExp;

    static RewardGrantReason Cheat();
    static RewardGrantReason Progression();
    static RewardGrantReason Game();
    static RewardGrantReason Quest(std::string_view questId, QuestType questType);
    static RewardGrantReason QuestsActivityReward();
    static RewardGrantReason CurrencyPack(std::string_view packId);
    static RewardGrantReason Iap(std::string_view productId);
    static RewardGrantReason WeeklyCalendar(int day);
    static RewardGrantReason LootBoxShop(std::string_view slotId);
};

/// Opens containers for a writable player, and records one analytics event for each.
class DefaultRewardsGranter final : public IRewardsGranter {
public:
    DefaultRewardsGranter(LumoPlayer& player, RewardGrantReason reason, RewardSource source)
        : _player(player), _reason(std::move(reason)), _source(std::move(source)) {}

    /// Makes the granters of level rewards.
    static RewardsGranterFactory Factory(LumoPlayer& player, const RewardGrantReason& reason);

    using IRewardsGranter::Grant;
    RewardThings Grant(const RewardsContainer& rewardsContainer, Random& random) override;

private:
    void Apply(const RewardThing& thing, RewardReceivedEvent& event);

    LumoPlayer& _player;
    RewardGrantReason _reason;
    RewardSource _source;
};

} // namespace Qel::Lumo::Meta::Model
