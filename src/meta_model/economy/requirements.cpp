/*
 * Decides whether content is locked and carries out its unlocking. The level requirements compare
 * against the player's progression, and their `Unlock` changes nothing: it only throws if the
 * level is too low. A price is different, as its `Unlock` withdraws money from the wallet.
 * `Requirements` passes its entries one by one to an `IUnlocker`.
 */
#include "meta_model/economy/requirements.h"

#include <algorithm>

#include "meta_engine/commons/errors.h"
#include "meta_model/economy/wallet.h"
#include "meta_model/liveops/progression.h"

namespace Qel::Lumo::Meta::Model {

bool AccountLevelRequirement::IsLocked(const AccountProgression& context) const {
    // Reaching the level is enough: with `Value` 4, level 3 is locked and level 4 is open.
    return context.Level() < Value;
}

void AccountLevelRequirement::Unlock(const AccountProgression& context) const {
    if (IsLocked(context)) {
        throw MetaEngineException(
            Format("Current account level ({0}) is less than required ({1})", context.Level(), Value));
    }
}

bool FactionLevelRequirement::IsLocked(const AccountProgression& context) const {
    return context[Faction].Level() < Value;
}

void FactionLevelRequirement::Unlock(const AccountProgression& context) const {
    if (IsLocked(context)) {
        throw InvalidOperationException(Format("Current {0} faction level ({1}) is less than required ({2})", Faction,
                                               context[Faction].Level(), Value));
    }
}

void PriceRequirement::Unlock(LumoWallet& context) const {
    context.Withdraw(Value, Reason);
}

// One locked entry locks the whole, and an empty list locks nothing. With
// `onlyStaticRequirements`, prices are skipped without asking the unlocker.
bool Requirements::IsLocked(const IUnlocker& unlocker, bool onlyStaticRequirements) const {
    return std::ranges::any_of(Entries, [&](const Requirement& entry) {
        return (!onlyStaticRequirements || IsStatic(entry)) && unlocker.IsLocked(entry);
    });
}

// The order matters: an exception ends the loop, so a level that is too low stops it before a
// later price is withdrawn. Nothing here refunds a price already paid.
void Requirements::Unlock(const IUnlocker& unlocker) const {
    for (const Requirement& entry : Entries) {
        unlocker.Unlock(entry);
    }
}

} // namespace Qel::Lumo::Meta::Model
