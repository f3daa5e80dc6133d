#pragma once

#include <string_view>
#include <vector>

#include "base/maybe.h"
#include "ecs_world/fwd.h"
#include "ecs_world/matcher.h"
#include "shared/netcode/replication_components.h"

namespace Qel::Lumo::Shared {

/// How one component of an entity kind travels.
struct ReplicationComponentRule {
    ComponentTypeShortcut Component = nullptr;
    /// To whom the server sends it.
    Maybe<ReplicationKind> ServerReplicationKind;
    /// Whether the controlling client uploads it.
    bool ClientReplication = false;
    /// How the other clients show it.
    Maybe<ClientInterpolationKind> ClientInterpolation;
};

/// What the entities with one marker component replicate.
struct ReplicationEntityRule {
    /// The replicated entities of the kind to which the rules have not been applied yet.
    Matcher<ClientEntity> ClientMatcher;
    Matcher<ServerEntity> ServerMatcher;
    /// Every client entity of the kind.
    Matcher<ClientEntity> InterpolationMatcher;
    std::vector<ReplicationComponentRule> Components;
};

namespace ReplicationScheme {

/// The game's rules, shared by every room and client of the process.
const std::vector<ReplicationEntityRule>& Rules();

/// Reads a table like the one in replication_rules.cpp.
std::vector<ReplicationEntityRule> ParseRules(std::string_view rulesDefinition);

} // namespace ReplicationScheme

} // namespace Qel::Lumo::Shared
