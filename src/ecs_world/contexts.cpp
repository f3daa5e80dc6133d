#include "ecs_world/contexts.h"

#include <cstdint>

#include <fmt/format.h>

#include "ecs_world/client_context.h"
#include "ecs_world/debug_context.h"
#include "ecs_world/events_context.h"
#include "ecs_world/input_context.h"
#include "ecs_world/meta_context.h"
#include "ecs_world/network_context.h"
#include "ecs_world/server_context.h"
#include "ecs_world/service_locator_context.h"
#include "shared/netcode/replication_utils.h"
#include "shared/netcode/wire_layout.h"

namespace Qel::Lumo::Shared {
namespace {

/// An entity that becomes another kind has to take the replication rules of that kind as well.
void ReapplyRulesOnKindChange(ContextBase& context) {
    for (const ComponentType* type : context.Info().componentTypes) {
        if (type->IsAutoReplicationMarker()) {
            context.SetAddedHook(context.Info().GetIndexOf(*type), ReplicationUtils::DropAutoReplication);
        }
    }
}

} // namespace

Contexts::Contexts()
    : _client(std::make_unique<ClientContext>()), _debug(std::make_unique<DebugContext>()),
      _events(std::make_unique<EventsContext>()), _input(std::make_unique<InputContext>()),
      _meta(std::make_unique<MetaContext>()), _network(std::make_unique<NetworkContext>()),
      _server(std::make_unique<ServerContext>()), _serviceLocator(std::make_unique<ServiceLocatorContext>()) {
    ReapplyRulesOnKindChange(*_client);
    ReapplyRulesOnKindChange(*_server);
}

Contexts::~Contexts() = default;

std::array<ContextBase*, ContextKindCount> Contexts::allContexts() const {
    return {_client.get(), _debug.get(),   _events.get(), _input.get(),
            _meta.get(),   _network.get(), _server.get(), _serviceLocator.get()};
}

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
                text += fmt::format("T{}:{}{{{}}}", info.GetIndexOf(*type), type->RecordName(), type->Wire().Schema());
            }
        }
        text += '}';
    }
    return text;
}

const std::string& Contexts::GetContextsCheckSum() const {
    if (_checkSum.empty()) {
        _checkSum = FoldCheckSum(GetContextsData());
    }
    return _checkSum;
}

std::string FoldCheckSum(std::string_view text) {
    constexpr std::uint64_t Multiplier = 397;
    std::uint64_t sum = 0;
    for (const char byte : text) {
        sum = (sum * Multiplier) ^ static_cast<unsigned char>(byte);
    }
    return std::to_string(sum);
}

} // namespace Qel::Lumo::Shared
