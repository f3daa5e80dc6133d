#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "meta_engine/model/bundle.h"
#include "meta_engine/model/ids.h"
#include "meta_engine/model/version.h"

namespace Qel::Meta::Engine {

/// One segment of an event path.
class EventPathPart final : public EitherUnsignedIntStringKey<EventPathPart, InternedText::Kind::EventPathPart> {
public:
    using EitherUnsignedIntStringKey::EitherUnsignedIntStringKey;
};

/// Where an object is bound inside a player, such as "/items/I7/__tags". Paths compare by text, ignoring case.
class EventPath {
public:
    /// The root.
    EventPath() = default;
    static EventPath Root() { return {}; }
    static EventPath Combine(const EventPath& parent, const EventPathPart& child);
    /// A segment that begins with a capital 'I' is an index and must go on with digits only.
    static EventPath Parse(std::string_view path);

    EventPath operator/(const EventPathPart& child) const { return Combine(*this, child); }
    EventPath operator/(std::string_view child) const { return Combine(*this, EventPathPart::ValueOf(child)); }

    bool IsRoot() const { return _node == nullptr; }
    Maybe<EventPath> Parent() const;
    const std::string& ToString() const;
    std::size_t GetHashCode() const;

    bool operator==(const EventPath& other) const;

private:
    struct Node;

    std::shared_ptr<const Node> _node;
};

struct BundleSetValueEvent {
    BundleKey Key;
    /// A nested bundle is live while the event is being recorded, and a snapshot once exported.
    BundleValue Value;

    bool operator==(const BundleSetValueEvent&) const = default;
};

struct BundleValueRemovedEvent {
    BundleKey Key;

    bool operator==(const BundleValueRemovedEvent&) const = default;
};

struct CharacterCreatedEvent {
    CharacterId Id;
    DateTime CreatedAt;

    bool operator==(const CharacterCreatedEvent&) const = default;
};

struct ItemCreatedEvent {
    ItemId Id;
    DateTime CreatedAt;
    Maybe<Engine::BlueprintId> BlueprintId;

    bool operator==(const ItemCreatedEvent&) const = default;
};

struct ItemRemovedEvent {
    ItemId Id;

    bool operator==(const ItemRemovedEvent&) const = default;
};

/// Every change that a player can undergo.
using ModelEvent = std::variant<BundleValueRemovedEvent, BundleSetValueEvent, CharacterCreatedEvent, ItemCreatedEvent,
                                ItemRemovedEvent>;

/// The event as a dump shows it.
std::string EventText(const ModelEvent& event);

/// For an event source that was handed an event of a kind it does not handle.
[[noreturn]] void ThrowUnexpectedEvent(const ModelEvent& event);

/// An event with the path of the object that it changes.
struct EventEnvelope {
    EventPath Path;
    ModelEvent Event;
};

/// The changes of one executed command.
struct Transaction {
    TransactionId Id;
    /// The operation's name, which for a command is its class's.
    std::string Name;
    DateTime CreatedAt;
    Version GameConfigVersion;
    /// The player's version after the transaction.
    Version PlayerVersion;
    std::vector<EventEnvelope> Events;
};

} // namespace Qel::Meta::Engine
