#pragma once

#include <string>

namespace Qel::Meta::Engine {

/// Names players who have not chosen a name.
class IPlayerNameGenerator {
public:
    virtual ~IPlayerNameGenerator() = default;

    virtual std::string GeneratePlayerName() = 0;
};

/// "Player " and some random capitals and digits. Any thread may use it.
class DefaultPlayerNameGenerator final : public IPlayerNameGenerator {
public:
    explicit DefaultPlayerNameGenerator(std::size_t nameLength) : _nameLength(nameLength) {}

    std::string GeneratePlayerName() override;

private:
    std::size_t _nameLength;
};

} // namespace Qel::Meta::Engine
