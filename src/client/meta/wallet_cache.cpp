/*
 * Keeps a countable copy of the player's currency amounts, apart from the real wallet. The
 * constructor copies each currency in `Model::Currencies::All`; `CreateFromRewards` then winds the
 * copy back by the given rewards, and `Add` counts it up again. `Get` answers from the copy, or
 * from the live wallet for a currency that the copy lacks.
 */
#include "client/meta/wallet_cache.h"

#include "meta_model/economy/wallet.h"
#include "shared/foundation/log.h"

namespace Qel::Lumo::Client {
namespace {

const Logger Log("Qel.Lumo.Client.Meta.WalletCache");

}

WalletCache::WalletCache(const IPlayerManagerHighLevel& playerManager) : _playerManager(&playerManager) {
    for (const Engine::Currency& currency : Model::Currencies::All) {
        _amounts->Add(currency, playerManager.Wallet().Get(currency));
    }
}

WalletCache WalletCache::CreateFromRewards(const IPlayerManagerHighLevel& playerManager,
                                           std::span<const Model::RewardsContainer> rewardsContainers) {
    WalletCache cache(playerManager);
    for (const Model::RewardsContainer& container : rewardsContainers) {
        if (container.ContainsRandomContent()) {
            Log.Error("Can't find final container rewards, because container `{0}` contains random content. Skip",
                      container.Id);
            continue;
        }
        for (const Model::RewardThing& thing : container.GetAllThings()) {
            if (const auto* money = std::get_if<Model::RewardThingCurrency>(&thing)) {
                // The deduction is capped at what is left, so that it cannot push an amount below
                // zero: with 100 held, rewards of 70 and 50 leave 30 and then 0.
                cache.Add(money->Currency, -std::min(money->Amount, cache.Get(money->Currency)));
            }
        }
    }
    return cache;
}

int WalletCache::Get(const Engine::Currency& currency) const {
    const int* amount = _amounts->Find(currency);
    return amount != nullptr ? *amount : _playerManager->Wallet().Get(currency);
}

void WalletCache::Add(const Engine::Currency& currency, int amount) {
    if (int* held = _amounts->Find(currency)) {
        *held += amount;
    }
}

} // namespace Qel::Lumo::Client
