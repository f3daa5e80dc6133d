#pragma once

#include <cstdint>
#include <string>
#include <utility>
#include <variant>
#include <vector>

#include "base/date_time.h"
#include "base/enum_names.h"
#include "meta_engine/model/keys.h"
#include "meta_model/config/game_mode.h"
#include "meta_model/items/faction.h"

namespace Qel::Lumo::Meta::Model {

/// Names the kinds of reward in the configuration.
enum class RewardThingCategory : std::int32_t {
    Currency = 1,
    FactionExp,
    CharacterUnlock,
    WeaponUnlock,
    GameModeUnlock,
    DropTeamSlotUnlock,
    Nothing,
    FactionUnlock,
    Subscription
};
QEL_ENUM_NAMES(RewardThingCategory, Currency, FactionExp, CharacterUnlock, WeaponUnlock, GameModeUnlock,
               DropTeamSlotUnlock, Nothing, FactionUnlock, Subscription);

/// Marks the things that announce newly available content rather than an amount.
struct IUnlockReward {
    bool operator==(const IUnlockReward&) const = default;
};

/// Money or tokens.
struct RewardThingCurrency {
    Engine::Currency Currency;
    int Amount = 0;

    bool operator==(const RewardThingCurrency&) const = default;
};

/// Experience of one faction.
struct RewardThingFactionExp {
    Model::Faction Faction;
    int Amount = 0;

    bool operator==(const RewardThingFactionExp&) const = default;
};

/// Tells that a robot can now be bought.
struct RewardThingCharacterUnlock : IUnlockReward {
    explicit RewardThingCharacterUnlock(BlueprintId id) : Id(std::move(id)) {}

    BlueprintId Id;

    bool operator==(const RewardThingCharacterUnlock&) const = default;
};

/// Tells that a weapon can now be bought.
struct RewardThingWeaponUnlock : IUnlockReward {
    explicit RewardThingWeaponUnlock(BlueprintId id) : Id(std::move(id)) {}

    BlueprintId Id;

    bool operator==(const RewardThingWeaponUnlock&) const = default;
};

/// Tells that a game mode can now be played.
struct RewardThingGameModeUnlock : IUnlockReward {
    explicit RewardThingGameModeUnlock(Model::GameMode gameMode) : GameMode(gameMode) {}

    Model::GameMode GameMode;

    bool operator==(const RewardThingGameModeUnlock&) const = default;
};

/// Tells that a drop-team slot can now be opened.
struct RewardThingDropTeamSlotUnlock : IUnlockReward {
    RewardThingDropTeamSlotUnlock(Model::Faction faction, int slotIndex) : Faction(faction), SlotIndex(slotIndex) {}

    Model::Faction Faction;
    int SlotIndex;

    bool operator==(const RewardThingDropTeamSlotUnlock&) const = default;
};

/// The blank of a draw: it uses up volume and is never handed out.
struct RewardThingNothing {
    bool operator==(const RewardThingNothing&) const = default;
};

/// Lets a screen show a subscription's duration as a reward. It is never configured and grants nothing.
struct FakePremiumRewardThing {
    TimeSpan Duration;

    bool operator==(const FakePremiumRewardThing&) const = default;
};

/// The token that unlocks one more faction.
struct RewardThingFactionUnlockToken : IUnlockReward {
    bool operator==(const RewardThingFactionUnlockToken&) const = default;
};

/// Days of a subscription.
struct RewardThingSubscription {
    std::string SubscriptionId;
    int Days = 0;

    bool operator==(const RewardThingSubscription&) const = default;
};

using RewardThing =
    std::variant<RewardThingCurrency, RewardThingFactionExp, RewardThingCharacterUnlock, RewardThingWeaponUnlock,
                 RewardThingGameModeUnlock, RewardThingDropTeamSlotUnlock, RewardThingNothing, FakePremiumRewardThing,
                 RewardThingFactionUnlockToken, RewardThingSubscription>;
using RewardThings = std::vector<RewardThing>;

/// For a class that answers every kind of reward. A single expression is better served by `std::visit`.
class IRewardThingVisitor {
public:
    virtual ~IRewardThingVisitor() = default;

    virtual void Visit(const RewardThingCurrency& thing) = 0;
    virtual void Visit(const RewardThingFactionExp& thing) = 0;
    virtual void Visit(const RewardThingCharacterUnlock& thing) = 0;
    virtual void Visit(const RewardThingWeaponUnlock& thing) = 0;
    virtual void Visit(const RewardThingGameModeUnlock& thing) = 0;
    virtual void Visit(const RewardThingDropTeamSlotUnlock& thing) = 0;
    virtual void Visit(const RewardThingNothing& thing) = 0;
    virtual void Visit(const FakePremiumRewardThing& thing) = 0;
    virtual void Visit(const RewardThingFactionUnlockToken& thing) = 0;
    virtual void Visit(const RewardThingSubscription& thing) = 0;
};

void Accept(const RewardThing& thing, IRewardThingVisitor& visitor);
bool IsUnlockReward(const RewardThing& thing);

/// The sum of two amounts of one currency, or of one faction's experience. Nothing else merges.
Maybe<RewardThing> TryMerge(const RewardThing& thing, const RewardThing& other);

/// "RewardThingCurrency { Currency = soft, Amount = 100 }".
std::string ToString(const RewardThing& thing);

} // namespace Qel::Lumo::Meta::Model
