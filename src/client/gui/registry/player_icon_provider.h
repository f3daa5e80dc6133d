#pragma once

#include "platform/assets/content_types.h"
#include "platform/math/color.h"
#include "shared/namespaces.h"

namespace Qel::Lumo::Client {

struct PlayerIconConfig final : ContentRecord {
    static constexpr const char* Path = "PlayerIconConfig";

    std::vector<Color> availableIconColors;

    void Describe(Fields& fields) override { fields("availableIconColors", availableIconColors); }
    /// Refuses an empty list.
    void OnLoaded() override;
};

/// Gives every player an icon colour that never changes.
class IPlayerIconProvider {
public:
    virtual ~IPlayerIconProvider() = default;

    virtual Color GetByNick(std::string_view nick) const = 0;
    Color Get(const auto& player) const { return GetByNick(player.Name()); }
};

/// Chooses by the first letter of the nickname, passing over the "Player " and "Bot #" of generated ones.
class PlayerIconColorProvider final : public IPlayerIconProvider {
public:
    explicit PlayerIconColorProvider(Assets& assets);

    Color GetByNick(std::string_view nick) const override;

private:
    std::shared_ptr<const PlayerIconConfig> _config;
};

} // namespace Qel::Lumo::Client
