#pragma once

#include <array>
#include <string>
#include <string_view>

#include "base/hash.h"
#include "base/maybe.h"
#include "meta_model/namespaces.h"

namespace Qel::Lumo::Meta::Model {

/// One of the four game modes; free-for-all by default. Its code is what tables and matchmaking bundles carry.
class GameMode {
public:
    static const GameMode FreeForAll;
    static const GameMode TeamDeathMatch;
    static const GameMode BeaconRush;
    static const GameMode Tutorial;
    static const std::array<GameMode, 4> All;

    constexpr GameMode() = default;

    /// Codes are read ignoring case.
    static GameMode Parse(std::string_view code);
    static Maybe<GameMode> TryParse(std::string_view code);

    std::string Code() const { return std::string(_code); }
    std::string ToString() const { return Code(); }
    std::size_t GetHashCode() const { return HashOf(_code); }

    constexpr bool operator==(const GameMode&) const = default;
    /// Ignores case.
    bool operator==(std::string_view code) const;

private:
    constexpr explicit GameMode(std::string_view code) : _code(code) {}

    std::string_view _code = "ffa";
};

inline constexpr GameMode GameMode::FreeForAll{};
inline constexpr GameMode GameMode::TeamDeathMatch{"tdm"};
inline constexpr GameMode GameMode::BeaconRush{"br"};
inline constexpr GameMode GameMode::Tutorial{"tutor"};
inline constexpr std::array<GameMode, 4> GameMode::All{FreeForAll, TeamDeathMatch, BeaconRush, Tutorial};

} // namespace Qel::Lumo::Meta::Model
