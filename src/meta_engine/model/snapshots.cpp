/*
 * Builds the immutable collections of item and character snapshots and finds their members by id.
 * The constructor keeps the members in the order given, sorts pointers to them by id and refuses
 * duplicates; `FindBy` then does a binary search with the same ordering.
 */
#include "meta_engine/model/snapshots.h"

#include <algorithm>
#include <numeric>

#include "base/format.h"

namespace Qel::Meta::Engine {
namespace {

// Symbols have index 0, so they sort between the indexes 0 and 1: 0, "a", "b", 1, 2. Only equal
// ids tie, which the duplicate check needs.
bool IsBefore(const IndexOrSymbol& left, const IndexOrSymbol& right) {
    return left.IndexKey() != right.IndexKey() ? left.IndexKey() < right.IndexKey()
                                               : left.SymbolKey() < right.SymbolKey();
}

} // namespace

template <class TSnapshot>
struct CollectionSnapshot<TSnapshot>::Content {
    std::vector<TSnapshot> members;
    /// Sorted by id. Every command snapshots every item, and this costs far less to build than a hash table.
    std::vector<const TSnapshot*> byId;
};

template <class TSnapshot>
CollectionSnapshot<TSnapshot>::CollectionSnapshot(std::vector<TSnapshot> members) {
    auto content = std::make_shared<Content>();
    content->members = std::move(members);
    content->byId.resize(content->members.size());
    // Fills in the address of each member in turn. `members` must not change after this, or the
    // pointers would dangle.
    std::iota(content->byId.begin(), content->byId.end(), content->members.data());
    std::ranges::sort(content->byId, IsBefore, &TSnapshot::Id);
    if (const auto twin = std::ranges::adjacent_find(content->byId, {}, &TSnapshot::Id); twin != content->byId.end()) {
        throw ArgumentException(Format("Snapshot id is not unique (id={0})", (*twin)->Id));
    }
    _content = std::move(content);
}

template <class TSnapshot>
Maybe<TSnapshot> CollectionSnapshot<TSnapshot>::FindBy(const Id& id) const {
    if (_content) {
        // This finds the first id not before the wanted one, so equality is still to be checked:
        // among 1 and 3, a search for 2 stops at 3.
        const auto found = std::ranges::lower_bound(_content->byId, id, IsBefore, &TSnapshot::Id);
        if (found != _content->byId.end() && (*found)->Id == id) {
            return **found;
        }
    }
    return {};
}

template <class TSnapshot>
std::string CollectionSnapshot<TSnapshot>::ToString() const {
    if constexpr (std::is_same_v<TSnapshot, ItemSnapshot>) {
        return Format("ItemsCollectionSnapshot(items_count={0})", Count());
    } else {
        return Format("CharactersCollectionSnapshot(characters_count={0})", Count());
    }
}

template <class TSnapshot>
const std::vector<TSnapshot>& CollectionSnapshot<TSnapshot>::Members() const {
    static const std::vector<TSnapshot> NoMembers;
    return _content ? _content->members : NoMembers;
}

// The template's members are defined in this source file, so a further snapshot type needs a line
// here to link.
template class CollectionSnapshot<ItemSnapshot>;
template class CollectionSnapshot<CharacterSnapshot>;

} // namespace Qel::Meta::Engine
