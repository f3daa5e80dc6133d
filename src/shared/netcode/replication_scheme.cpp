/*
 * Parses a text table into replication rules. An entity line names a marker component, and the
 * component rows below it say how each component travels. ParseRules sorts the lines: a row goes
 * through ParseComponentRule, an entity line through ParseEntityRule, and the rows gathered so far
 * are handed to the rule they follow. An unknown component, kind, sign or marker throws, so a
 * table is parsed whole or not at all.
 */
#include "shared/netcode/replication_scheme.h"

#include <algorithm>

#include "base/format.h"
#include "base/text.h"
#include "ecs_world/client_entity.h"
#include "ecs_world/server_entity.h"
#include "shared/foundation/lumo_exception.h"

namespace Qel::Lumo::Shared {

namespace {

// A row begins with '|', so cell 0 is the empty text before it and the columns count from 1.
enum Column { NameColumn = 1, ServerColumn, ClientColumn, InterpolationColumn };

Maybe<ReplicationKind> GetServerKind(std::string_view text) {
    if (text.empty()) {
        return {};
    }
    const auto kinds = EnumEntries<ReplicationKind>();
    const auto found = std::ranges::find(kinds, text, &EnumEntry<ReplicationKind>::name);
    if (found == kinds.end()) {
        throw ArgumentException(Format("Unexpected replication kind: {0}", text));
    }
    return found->value;
}

Maybe<ClientInterpolationKind> GetInterpolationKind(std::string_view text) {
    if (text.empty()) {
        return {};
    }
    // The place of a sign is the value of its kind, so "X" gives 2, and the order here must follow
    // the enum. The size is checked too, because find would also accept a run such as "<>".
    constexpr std::string_view SignsByKind = "<>XS";
    const std::size_t kind = SignsByKind.find(text);
    if (text.size() != 1 || kind == std::string_view::npos) {
        throw LumoException(Format("Unexpected client interpolation kind: '{0}'", text));
    }
    return static_cast<ClientInterpolationKind>(kind);
}

ReplicationComponentRule ParseComponentRule(std::string_view line) {
    const std::vector<std::string> cells = Text::Split(line, '|');
    const auto cell = [&](Column column) { return Text::Trim(At(cells, column)); };
    // The '>' that marks a row is still in the first cell: "|> Name |" gives "> Name", which
    // becomes "Name".
    const std::string name(Text::Trim(Text::Replace(cell(NameColumn), ">", " ")));
    const ComponentType* type = ComponentType::FindByRecordName(name);
    if (type == nullptr) {
        throw LumoException(Format("Component not found (component_name={0})", name));
    }
    // Whatever text stands in the client column counts as yes; only a blank cell means no.
    return {type, GetServerKind(cell(ServerColumn)), !cell(ClientColumn).empty(),
            GetInterpolationKind(cell(InterpolationColumn))};
}

const ComponentType& EnsureThatAutoReplicationMarker(std::string_view line) {
    const std::string selector(Text::Trim(At(Text::Split(line, '|', false), 0)));
    const ComponentType* type = ComponentType::FindByRecordName(selector);
    if (type == nullptr || !type->IsAutoReplicationMarker()) {
        throw LumoException(
            Format("Auto replication selector should be marked with IAutoReplicationMarker (selector={0})", selector));
    }
    return *type;
}

// The marker's name is looked up among the matchers of both contexts, so a marker that either one
// lacks is refused.
template <class Matchers>
auto FindMatcher(const ComponentType& marker, std::string_view notFound) {
    const auto* matcher = Matchers::FindByName(marker.Name());
    if (matcher == nullptr) {
        throw LumoException(Format("{0}{1}", notFound, marker.Name()));
    }
    return *matcher;
}

// Once the applied mark is on an entity it no longer matches, so the rules meet it only once.
template <class E>
Matcher<E> AwaitingRules(ComponentMatcher<E> kind) {
    return E::Matchers::AllOf(E::Matchers::Replication, kind).NoneOf(E::Matchers::AutoReplicationApplied);
}

ReplicationEntityRule ParseEntityRule(std::string_view line) {
    const ComponentType& marker = EnsureThatAutoReplicationMarker(line);
    const auto client =
        FindMatcher<ClientMatcher>(marker, "Matcher not found (matcher_provider=ClientMatcher,matcher_name=");
    const auto server =
        FindMatcher<ServerMatcher>(marker, "Matcher not found (matcher_provider=ServerMatchermatcher_name=");
    // The third matcher is left unnarrowed, so entities stay in it after the rules are applied.
    // ParseRules fills in the components later.
    return {AwaitingRules(client), AwaitingRules(server), client, {}};
}

} // namespace

std::vector<ReplicationEntityRule> ReplicationScheme::ParseRules(std::string_view rulesDefinition) {
    std::vector<ReplicationEntityRule> rules;
    std::vector<ReplicationComponentRule> components;
    // "\r\n" becomes two line ends, and the empty line between them is skipped below.
    for (const std::string& rawLine : Text::Split(Text::Replace(rulesDefinition, "\r", "\n"), '\n')) {
        const std::string_view line = Text::Trim(rawLine);
        // Headings ("| ") and separators ("|--") are passed over. What is left and not empty is
        // read as an entity line, even a row that lacks the space after "|>".
        if (line.starts_with("|> ")) {
            components.push_back(ParseComponentRule(line));
        } else if (!line.empty() && !line.starts_with("| ") && !line.starts_with("|--")) {
            // The rows of a rule come after its line, so they are handed over only when the next
            // entity line begins.
            if (!rules.empty()) {
                rules.back().Components = std::exchange(components, {});
            }
            rules.push_back(ParseEntityRule(line));
        }
    }
    // No entity line follows the last rule, so its rows are handed over here.
    if (!rules.empty()) {
        rules.back().Components = std::move(components);
        if (rules.back().Components.empty()) {
            rules.pop_back();
        }
    }
    return rules;
}

} // namespace Qel::Lumo::Shared
