/*
 * Builds, parses and compares event paths, and renders events as text. A path is a pointer to an
 * immutable node that links to its parent path, and the root is the null pointer. Combine computes
 * a node's full text, comparison key and hash once, so later calls just read them; Parse splits a
 * text and adds its segments one by one through Combine.
 */
#include "meta_engine/model/events.h"

#include <array>
#include <charconv>
#include <ranges>

#include "base/format.h"
#include "base/random.h"

namespace Qel::Meta::Engine {
namespace {

constexpr char Delimiter = '/';
constexpr char IndexMark = 'I';
/// Far beyond any real player. Every prefix of a path keeps its own text, so a peer's path must not be endless.
constexpr std::size_t MaxPathLength = 2048;

// Needs a non-empty segment, which Parse ensures by skipping empty ones. "I12" gives index 12 and
// a bare "I" gives index 0, while "I12x", "I-3" and a number too big for Int32 throw.
EventPathPart ParsePart(std::string_view segment) {
    if (segment.front() != IndexMark) {
        return EventPathPart::ValueOf(segment);
    }
    const std::string_view digits = segment.substr(1);
    std::int32_t index = 0;
    const auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), index);
    if (!digits.empty() && (error != std::errc() || end != digits.data() + digits.size() || digits.front() == '-')) {
        throw MetaEngineException(Format("Malformed index in event path (segment={0})", segment));
    }
    return EventPathPart::ValueOf(index);
}

std::string FullTypeName(const ModelEvent& event) {
    // In the order of `ModelEvent`.
    constexpr std::array Names = {"BundleValueRemovedEvent", "BundleSetValueEvent", "CharacterCreatedEvent",
                                  "ItemCreatedEvent", "ItemRemovedEvent"};
    return std::string("Qel.Meta.Engine.Core.Engine.Model.") + Names.at(event.index());
}

} // namespace

struct EventPath::Node {
    EventPath parent;
    std::string text;
    /// `text` in lower case: only the index marks differ.
    std::string key;
    // Taken from `key` and not from `text`, so that paths which compare equal also hash equally.
    std::size_t hash = 0;
};

// Appends one part to the parent's full text: "/items" with index 7 gives the text "/items/I7" and
// the key "/items/i7". A symbol part with the text "i7" has the same key and so compares equal to
// index 7.
EventPath EventPath::Combine(const EventPath& parent, const EventPathPart& child) {
    Node node{.parent = parent, .text = parent.ToString() + Delimiter, .key = {}};
    if (child.IsIndexKey()) {
        node.text += IndexMark;
    }
    node.text += child.ToString();
    node.key = node.text;
    std::ranges::replace(node.key, IndexMark, 'i');
    node.hash = std::hash<std::string>()(node.key);

    EventPath path;
    path._node = std::make_shared<const Node>(std::move(node));
    return path;
}

EventPath EventPath::Parse(std::string_view path) {
    Ensure::NotBlank(path, "path");
    // Checked before any node is built, because the storage grows with the square of the depth:
    // 1024 segments of one letter fill 2048 characters, but their prefixes add up to 1049600.
    if (path.size() > MaxPathLength) {
        throw MetaEngineException(Format("Event path is too long (length={0})", path.size()));
    }
    EventPath result;
    for (const auto segment : std::views::split(path, Delimiter)) {
        // Leading, trailing and doubled delimiters are ignored: "/items//I7/" gives the same path
        // as "/items/I7", and "/" alone gives the root.
        if (!segment.empty()) {
            result = result / ParsePart({segment.begin(), segment.end()});
        }
    }
    return result;
}

Maybe<EventPath> EventPath::Parent() const {
    return IsRoot() ? Maybe<EventPath>() : Maybe<EventPath>(_node->parent);
}

const std::string& EventPath::ToString() const {
    // Static because the method returns a reference, which has to outlive the call. The root's
    // text is empty, so its children start with a single delimiter.
    static const std::string RootText;
    return IsRoot() ? RootText : _node->text;
}

std::size_t EventPath::GetHashCode() const {
    return IsRoot() ? 0 : _node->hash;
}

bool EventPath::operator==(const EventPath& other) const {
    // The pointer test settles two roots, both null, and paths that share a node; a root and a
    // non-root are unequal without reading a key.
    return _node == other._node || (_node && other._node && _node->key == other._node->key);
}

std::string EventText(const ModelEvent& event) {
    if (const auto* set = std::get_if<BundleSetValueEvent>(&event)) {
        return Format("set_value(key={0},value={1})", set->Key, set->Value);
    }
    if (const auto* removed = std::get_if<BundleValueRemovedEvent>(&event)) {
        return Format("remove_value(key={0})", removed->Key);
    }
    if (const auto* created = std::get_if<CharacterCreatedEvent>(&event)) {
        return Format("create_entity(id={0},created_at={1:yyyy-MM-dd HH:mm:ss})", created->Id, created->CreatedAt);
    }
    // The item events have no text form of their own and show their type name.
    return FullTypeName(event);
}

void ThrowUnexpectedEvent(const ModelEvent& event) {
    throw MetaEngineException(Format("Unexpected event (type={0})", FullTypeName(event)));
}

TransactionId TransactionId::Generate() {
    return TransactionId(Guid::NewGuid().ToString("N"));
}

} // namespace Qel::Meta::Engine
