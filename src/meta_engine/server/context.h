#pragma once

#include <any>
#include <map>
#include <string>
#include <string_view>

#include "meta_engine/model/player.h"
#include "meta_engine/server/scripts.h"

namespace Qel::Meta::Engine {

/// Who started an operation.
enum class OperationSource { GameClient, ImplicitGameClient, GameServer, AdminPanel, Attribution };

/// Values of any copyable type that handlers and hooks leave for one another, by name.
class PlayerSessionData {
public:
    /// Null when nothing is stored, or something of another type.
    template <class T>
    T* TryGet(std::string_view key) {
        return std::any_cast<T>(Find(key));
    }

    template <class T>
    T& Get(std::string_view key) {
        T* value = TryGet<T>(key);
        if (value == nullptr) {
            throw KeyNotFoundException(Format("There is no value associated with key: {0}", key));
        }
        return *value;
    }

    void Set(std::string_view key, std::any value) { _values.insert_or_assign(std::string(key), std::move(value)); }

private:
    std::any* Find(std::string_view key) {
        const auto found = _values.find(key);
        return found == _values.end() ? nullptr : &found->second;
    }

    std::map<std::string, std::any, std::less<>> _values;
};

/// Everything that the hooks and the handler of one operation work with. It ends with the operation.
struct Context {
    Engine::OperationSource OperationSource;
    /// The id under which the operation's changes will be stored.
    Engine::TransactionId TransactionId;
    /// Taken once, when the operation starts.
    DateTime Now;
    Versioned<GameConfig> Config;
    Engine::Player Player;
    /// Kept for as long as the session keeps this player loaded.
    PlayerSessionData& Session;
    IScriptEngine& ScriptEngine;
    /// For this operation only.
    PlayerSessionData Temp = {};

    const Engine::PlayerId& PlayerId() const { return Player.Id(); }
};

} // namespace Qel::Meta::Engine
