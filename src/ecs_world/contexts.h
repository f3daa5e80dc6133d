#pragma once

#include <array>
#include <string>
#include <string_view>

#include "ecs_world/component_type.h"
#include "ecs_world/fwd.h"

namespace Qel::Lumo::Shared {

/// One ECS world: the eight contexts of a battle with their indices. A room and a client each have their own.
/// Include "ecs_world/client_context.h" and its like for the contexts that you use.
class Contexts {
public:
    Contexts();
    ~Contexts();

    Contexts(const Contexts&) = delete;
    Contexts& operator=(const Contexts&) = delete;

    ClientContext& client() const { return _client; }
    DebugContext& debug() const { return _debug; }
    EventsContext& events() const { return _events; }
    InputContext& input() const { return _input; }
    MetaContext& meta() const { return _meta; }
    NetworkContext& network() const { return _network; }
    ServerContext& server() const { return _server; }
    ServiceLocatorContext& serviceLocator() const { return _serviceLocator; }

    /// The context of an entity type, for code that runs on both sides.
    template <class E>
    typename E::ContextType& Of() const {
        return static_cast<typename E::ContextType&>(*_all[static_cast<std::size_t>(E::Lookup::Kind)]);
    }

    /// In the order of `ContextKind`.
    const std::array<ContextBase*, ContextKindCount>& allContexts() const { return _all; }

    /// Destroys every entity of the world.
    void Reset();

    /// The slot, name and fields of every replicated component, as one text.
    std::string GetContextsData() const;
    /// A number that changes with that text. A client can join only a server that computes the same.
    const std::string& GetContextsCheckSum() const;

private:
    // Owned, and deleted by the destructor. Plain pointers and references keep this header, which nearly every file
    // includes, from instantiating a smart pointer for each context.
    std::array<ContextBase*, ContextKindCount> _all;
    ClientContext& _client;
    DebugContext& _debug;
    EventsContext& _events;
    InputContext& _input;
    MetaContext& _meta;
    NetworkContext& _network;
    ServerContext& _server;
    ServiceLocatorContext& _serviceLocator;
    mutable std::string _checkSum;
};

/// Folds a text into the decimal digits of a 64-bit number.
std::string FoldCheckSum(std::string_view text);

} // namespace Qel::Lumo::Shared
