/*
 * Wallet and id are read from the current player state, so both throw until one exists.
 */
#include "client/meta/player_facade.h"

#include "meta_model/economy/lumo_player.h"

namespace Qel::Lumo::Client {

const Model::LumoWallet& IPlayerManagerHighLevel::Wallet() const {
    return PlayerState().Wallet;
}

Engine::PlayerId IPlayerManagerHighLevel::CurrentPlayerId() const {
    return PlayerState().Raw.Id();
}

} // namespace Qel::Lumo::Client
