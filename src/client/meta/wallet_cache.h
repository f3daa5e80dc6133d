#pragma once

#include <memory>
#include <span>

#include "client/meta/player_facade.h"
#include "meta_model/economy/rewards_container.h"

namespace Qel::Lumo::Client {

/// The player's money as it was at one moment, for screens that count rewards up. Copies share one count, so that
/// the screens of a chain of rewards step one wallet: each goes on from what the one before it collected.
class WalletCache {
public:
    static WalletCache Create(const IPlayerManagerHighLevel& playerManager) { return WalletCache(playerManager); }
    /// As it was before these rewards. A container with random content is logged and passed over.
    static WalletCache CreateFromRewards(const IPlayerManagerHighLevel& playerManager,
                                         std::span<const Model::RewardsContainer> rewardsContainers);

    /// Any other currency than the two main ones is read live, and cannot be added to.
    int Get(const Engine::Currency& currency) const;
    void Add(const Engine::Currency& currency, int amount);

private:
    explicit WalletCache(const IPlayerManagerHighLevel& playerManager);

    const IPlayerManagerHighLevel* _playerManager;
    std::shared_ptr<OrderedMap<Engine::Currency, int>> _amounts = std::make_shared<OrderedMap<Engine::Currency, int>>();
};

} // namespace Qel::Lumo::Client
