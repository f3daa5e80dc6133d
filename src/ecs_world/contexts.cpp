/*
 * Builds, resets and tears down the contexts of one world and derives a checksum from their
 * component tables. The constructor makes every context first, binds a typed reference to each
 * array element, then hooks the client and server contexts. For the checksum, the tables become
 * one text, the text is folded into a number, and the number is kept after the first request.
 */
#include "ecs_world/contexts.h"

#include <algorithm>
#include <cstdint>
#include <memory>
#include <ranges>

#include <fmt/format.h>

#include "ecs_world/client_context.h"
#include "ecs_world/debug_context.h"
#include "ecs_world/events_context.h"
#include "ecs_world/input_context.h"
#include "ecs_world/meta_context.h"
#include "ecs_world/network_context.h"
#include "ecs_world/server_context.h"
#include "ecs_world/service_locator_context.h"
#include "shared/entities/replication_utils.h"
#include "shared/wire/wire_layout.h"

namespace Qel::Lumo::Shared {
namespace {

/// An entity that becomes another kind has to take the replication rules of that kind as well.
void ReapplyRulesOnKindChange(ContextBase& context) {
    for (const ComponentType* type : context.Info().componentTypes) {
        // The hook sits on the marker components, so it runs when an entity gains one, before any
        // group hears of it.
        if (type->IsAutoReplicationMarker()) {
            context.SetAddedHook(context.Info().GetIndexOf(*type), ReplicationUtils::DropAutoReplication);
        }
    }
}

/// Every context, in the order of `ContextKind`. None is left behind when one of them fails.
std::array<ContextBase*, ContextKindCount> MakeContexts() {
    std::array<std::unique_ptr<ContextBase>, ContextKindCount> made;
    made[static_cast<std::size_t>(ContextKind::Client)] = std::make_unique<ClientContext>();
    made[static_cast<std::size_t>(ContextKind::Debug)] = std::make_unique<DebugContext>();
    made[static_cast<std::size_t>(ContextKind::Events)] = std::make_unique<EventsContext>();
    made[static_cast<std::size_t>(ContextKind::Input)] = std::make_unique<InputContext>();
    made[static_cast<std::size_t>(ContextKind::Meta)] = std::make_unique<MetaContext>();
    made[static_cast<std::size_t>(ContextKind::Network)] = std::make_unique<NetworkContext>();
    made[static_cast<std::size_t>(ContextKind::Server)] = std::make_unique<ServerContext>();
    made[static_cast<std::size_t>(ContextKind::ServiceLocator)] = std::make_unique<ServiceLocatorContext>();
    std::array<ContextBase*, ContextKindCount> contexts{};
    // Ownership passes to plain pointers only here, after the last constructor that can throw.
    // From now on the caller has to delete them.
    std::ranges::transform(made, contexts.begin(),
                           [](std::unique_ptr<ContextBase>& context) { return context.release(); });
    return contexts;
}

template <class TContext>
TContext& At(const std::array<ContextBase*, ContextKindCount>& contexts, ContextKind kind) {
    // Nothing checks this cast: the kind must be the one under which MakeContexts stored a
    // TContext.
    return static_cast<TContext&>(*contexts[static_cast<std::size_t>(kind)]);
}

} // namespace

// The references read _all, so it must stay declared before them: members are initialised in the
// order of declaration.
Contexts::Contexts()
    : _all(MakeContexts()), _client(At<ClientContext>(_all, ContextKind::Client)),
      _debug(At<DebugContext>(_all, ContextKind::Debug)), _events(At<EventsContext>(_all, ContextKind::Events)),
      _input(At<InputContext>(_all, ContextKind::Input)), _meta(At<MetaContext>(_all, ContextKind::Meta)),
      _network(At<NetworkContext>(_all, ContextKind::Network)), _server(At<ServerContext>(_all, ContextKind::Server)),
      _serviceLocator(At<ServiceLocatorContext>(_all, ContextKind::ServiceLocator)) {
    ReapplyRulesOnKindChange(_client);
    ReapplyRulesOnKindChange(_server);
}

Contexts::~Contexts() {
    // Last made, first gone.
    for (ContextBase* context : std::views::reverse(_all)) {
        delete context;
    }
}

// The context objects themselves stay, so references to them remain valid. The kept checksum stays
// too, since it depends on component tables and not on entities.
void Contexts::Reset() {
    for (ContextBase* context : allContexts()) {
        context->Reset();
    }
}

std::string Contexts::GetContextsData() const {
    std::string text;
    for (const ContextBase* context : allContexts()) {
        const ContextInfo& info = context->Info();
        text += fmt::format("C{}Context{{", info.name);
        for (const ComponentType* type : info.componentTypes) {
            if (type->IsReplicated()) {
                // In a context named Foo, a record Health in slot 3 gives
                // "CFooContext{T3:Health{...}}", so moving a component to another slot changes the
                // text even if its fields stay the same.
                text += fmt::format("T{}:{}{{{}}}", info.GetIndexOf(*type), type->RecordName(), type->Wire().Schema());
            }
        }
        text += '}';
    }
    return text;
}

const std::string& Contexts::GetContextsCheckSum() const {
    // Empty means not computed yet, as the fold yields at least one digit.
    if (_checkSum.empty()) {
        _checkSum = FoldCheckSum(GetContextsData());
    }
    return _checkSum;
}

std::string FoldCheckSum(std::string_view text) {
    constexpr std::uint64_t Multiplier = 397;
    std::uint64_t sum = 0;
    for (const char byte : text) {
        // Overflow wraps modulo 2^64. "AB" gives 65, then 65 * 397 = 25805 and 25805 ^ 66 = 25743.
        // The cast keeps bytes above 127 from being sign-extended where char is signed.
        sum = (sum * Multiplier) ^ static_cast<unsigned char>(byte);
    }
    return std::to_string(sum);
}

} // namespace Qel::Lumo::Shared
