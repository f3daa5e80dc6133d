/*
 * Gives identifiers their stored form: a lower-cased text with its hash, shared between equal
 * identifiers while the table has room. The `InternedText` constructor picks the table of its
 * kind, which finds or adds the entry under its lock. From then on the identifier holds only a
 * pointer, so hashing and comparing take no lock. The index-or-symbol accessors rest on one rule:
 * an identifier without an interned text is an index.
 */
#include "meta_engine/model/keys.h"

#include <array>
#include <limits>
#include <mutex>
#include <shared_mutex>
#include <unordered_map>

#include "base/text.h"
#include "meta_engine/commons/ensure.h"
#include "meta_engine/commons/errors.h"

namespace Qel::Meta::Engine {
namespace {

using Entry = InternedText::Entry;

struct TextHash {
    using is_transparent = void;
    std::size_t operator()(std::string_view text) const { return std::hash<std::string_view>()(text); }
};

/// The shared texts of one kind of identifier. Once full it hands out equal but unshared entries, so that a peer cannot
/// grow it without limit.
class InternTable {
public:
    InternTable(std::size_t capacity, std::string_view blankMessage)
        : _capacity(capacity), _blankMessage(blankMessage) {}

    // Looks the text up as given first, so a known one already in lower case costs a shared lock
    // and no new string. "Gold" misses there, becomes "gold" and is looked up again. Blank texts
    // are never stored, so the first lookup can't let one past the check.
    std::shared_ptr<const Entry> Intern(std::string_view text) {
        if (auto known = Find(text)) {
            return known;
        }
        std::string lower = Text::ToLower(Ensure::NotBlank(text, _blankMessage));
        if (auto known = Find(lower)) {
            return known;
        }
        Entry entry{lower, TextHash()(lower)};
        // Another thread may have added the same text since the lookup above; `try_emplace` then
        // keeps that entry and drops this one.
        const std::unique_lock lock(_mutex);
        if (_entries.size() >= _capacity) {
            return std::make_shared<const Entry>(std::move(entry));
        }
        // Rehashing does not move the elements of an `unordered_map`, and nothing here erases
        // them, so the borrowed address stays valid.
        return Borrow(_entries.try_emplace(std::move(lower), std::move(entry)).first->second);
    }

private:
    /// A stored entry lives as long as the process, so copies of its pointer need no reference count.
    static std::shared_ptr<const Entry> Borrow(const Entry& entry) { return {std::shared_ptr<void>(), &entry}; }

    std::shared_ptr<const Entry> Find(std::string_view text) {
        const std::shared_lock lock(_mutex);
        const auto found = _entries.find(text);
        return found == _entries.end() ? nullptr : Borrow(found->second);
    }

    std::size_t _capacity;
    std::string_view _blankMessage;
    std::shared_mutex _mutex;
    std::unordered_map<std::string, Entry, TextHash, std::equal_to<>> _entries;
};

InternTable& TableOf(InternedText::Kind kind) {
    constexpr std::size_t KeyCapacity = 10'000;
    constexpr std::string_view BlankKey = "Key can't be blank string";
    // In the order of `Kind`. Never destroyed: identifiers in other statics may be read until the very end.
    static auto& tables = *new std::array<InternTable, 7>{{
        {KeyCapacity, BlankKey},
        {KeyCapacity, BlankKey},
        {KeyCapacity, BlankKey},
        {KeyCapacity, BlankKey},
        {1'000, "Tag can't be blank string"},
        {5'000, "Blueprint identifier can't be null or blank string"},
        {std::numeric_limits<std::size_t>::max(), "name"},
    }};
    return tables.at(static_cast<std::size_t>(kind));
}

} // namespace

InternedText::InternedText(Kind kind, std::string_view text) : _entry(TableOf(kind).Intern(text)) {}

// A default-constructed text has no entry; the static gives it something to return a reference to.
const std::string& InternedText::Text() const {
    static const std::string Empty;
    return _entry ? _entry->text : Empty;
}

IndexOrSymbol::IndexOrSymbol(std::int32_t index) : _index(index) {
    if (index < 0) {
        throw IndexOutOfRangeException("An index key can't be negative");
    }
}

std::int32_t IndexOrSymbol::AsInt() const {
    if (!IsIndexKey()) {
        throw MetaEngineException("Identity is not an index key");
    }
    return _index;
}

const std::string& IndexOrSymbol::AsString() const {
    if (IsIndexKey()) {
        throw MetaEngineException("Identity is not a symbol key");
    }
    return SymbolKey();
}

// The index 5 and the symbol "5" both give "5", so the result can't tell them apart.
std::string IndexOrSymbol::ToString() const {
    return IsIndexKey() ? std::to_string(_index) : SymbolKey();
}

std::string CharacterId::ToString() const {
    return "character_id(" + IndexOrSymbol::ToString() + ")";
}

} // namespace Qel::Meta::Engine
