#pragma once

#include <variant>
#include <vector>

#include "meta_model/economy/currency_move_reason.h"
#include "meta_model/economy/price.h"

namespace Qel::Lumo::Meta::Model {

class AccountProgression;
class LumoWallet;

/// Locks content until the account reaches a level, counted from 0.
struct AccountLevelRequirement {
    int Value = 0;

    bool IsLocked(const AccountProgression& context) const;
    void Unlock(const AccountProgression& context) const;
};

/// Locks content until a faction reaches a level, counted from 0.
struct FactionLevelRequirement {
    Model::Faction Faction;
    int Value = 0;

    bool IsLocked(const AccountProgression& context) const;
    void Unlock(const AccountProgression& context) const;
};

/// A price to pay. It always counts as locked: the content itself records that it was bought.
struct PriceRequirement {
    Price Value;
    CurrencyMoveReason Reason;

    void Unlock(LumoWallet& context) const;
};

using Requirement = std::variant<AccountLevelRequirement, FactionLevelRequirement, PriceRequirement>;

/// Whether progress alone meets the requirement, with no action by the player.
inline bool IsStatic(const Requirement& requirement) {
    return !std::holds_alternative<PriceRequirement>(requirement);
}

/// Answers requirements for one player.
class IUnlocker {
public:
    virtual ~IUnlocker() = default;

    virtual bool IsLocked(const Requirement& requirement) const = 0;
    /// Verifies a level or pays a price, and throws when the player falls short.
    virtual void Unlock(const Requirement& requirement) const = 0;
};

/// Everything that stands between a player and a piece of content. Levels come before the price.
struct Requirements {
    std::vector<Requirement> Entries;

    static Requirements Empty() { return {}; }

    bool IsEmpty() const { return Entries.empty(); }
    bool IsLocked(const IUnlocker& unlocker, bool onlyStaticRequirements = false) const;
    void Unlock(const IUnlocker& unlocker) const;
};

/// A description of content that can be locked.
class IUnlockDescription {
public:
    virtual const Model::Requirements& Requirements() const = 0;

protected:
    ~IUnlockDescription() = default;
};

} // namespace Qel::Lumo::Meta::Model
