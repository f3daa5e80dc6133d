#pragma once

#include <cstddef>
#include <functional>
#include <string>
#include <string_view>

#include "base/hash.h"
#include "meta_engine/commons/ensure.h"

namespace Qel::Meta::Engine {

/// A non-blank text compared exactly; `T` is the identifier type itself. A default-constructed one names nothing.
template <class T>
class TextId {
public:
    TextId() = default;
    explicit TextId(std::string_view value) : _value(Ensure::NotBlank(value, "value")) {}

    const std::string& Value() const { return _value; }
    const std::string& ToString() const { return _value; }
    std::size_t GetHashCode() const { return std::hash<std::string>()(_value); }

    friend bool operator==(const T& left, const T& right) { return left.Value() == right.Value(); }

private:
    std::string _value;
};

/// Names a player on the meta server.
class PlayerId final : public TextId<PlayerId> {
public:
    using TextId::TextId;
};

/// Names one execution of a command. The server runs an id at most once.
class TransactionId final : public TextId<TransactionId> {
public:
    using TextId::TextId;

    /// 32 random hexadecimal digits.
    static TransactionId Generate();
};

/// Names a battle, and so also the transaction that records its result.
class GameId final : public TextId<GameId> {
public:
    using TextId::TextId;

    operator TransactionId() const { return TransactionId(Value()); }
};

/// Names a lobby.
class LobbyId final : public TextId<LobbyId> {
public:
    using TextId::TextId;
};

} // namespace Qel::Meta::Engine
