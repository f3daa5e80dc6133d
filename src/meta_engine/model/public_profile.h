#pragma once

#include <memory>
#include <string>

#include "meta_engine/model/snapshots.h"

namespace Qel::Meta::Engine {

/// What other players may see of a player.
struct PlayerPublicProfile {
    std::string PlayerName;
    BundleSnapshot PlayerPublicData;
};

struct PlayerPublicState {
    bool IsOnline = false;
    PlayerPublicProfile Profile;
};

/// Makes the profile of one player.
class IPlayerPublicProfileBuilder {
public:
    virtual ~IPlayerPublicProfileBuilder() = default;
    virtual PlayerPublicProfile CreatePublicProfile(const Versioned<PlayerSnapshot>& player) = 0;
};

/// Gives each session a builder of its own.
class IPlayerPublicProfileBuilderFactory {
public:
    virtual ~IPlayerPublicProfileBuilderFactory() = default;
    virtual std::unique_ptr<IPlayerPublicProfileBuilder> CreatePlayerPublicProfileBuilder() = 0;
};

/// Shows the name only.
class DefaultPlayerPublicProfileBuilder final : public IPlayerPublicProfileBuilder {
public:
    PlayerPublicProfile CreatePublicProfile(const Versioned<PlayerSnapshot>& player) override {
        return {player.Value.Name(), BundleSnapshot::Empty()};
    }
};

class DefaultPlayerPublicProfileBuilderFactory final : public IPlayerPublicProfileBuilderFactory {
public:
    std::unique_ptr<IPlayerPublicProfileBuilder> CreatePlayerPublicProfileBuilder() override {
        return std::make_unique<DefaultPlayerPublicProfileBuilder>();
    }
};

} // namespace Qel::Meta::Engine
