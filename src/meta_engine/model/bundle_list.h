/*
 * Gives a typed view of a list held in a live bundle or a snapshot, storing no elements itself.
 * Reads go through Source, and the reader in `_read` converts each element; writes go through
 * Target, which throws for a snapshot. The count is read from the bundle again on each call.
 */
#pragma once

#include <algorithm>
#include <cstdint>
#include <span>
#include <string>
#include <variant>
#include <vector>

#include "meta_engine/model/bundle.h"

namespace Qel::Meta::Engine {

/// A list kept in a bundle: the elements under the keys 0, 1, 2... and their number under "len". Entries at or beyond
/// that number are left-overs, not elements. A list over a snapshot is read-only.
template <class T>
class BundleList {
public:
    using Reader = T (BundleValue::*)() const;

    BundleList(std::variant<Bundle, BundleSnapshot> bundle, Reader read) : _bundle(std::move(bundle)), _read(read) {}

    int Count() const { return Source().GetAsInt(CountKey, 0); }
    bool IsReadOnly() const { return std::holds_alternative<BundleSnapshot>(_bundle); }

    T operator[](int index) const { return (Source().Get(KeyOf(index)).*_read)(); }
    void Set(int index, const T& item) const { Target().Set(KeyOf(index), item); }

    void Add(const T& item) const {
        const int count = Count();
        // The element is written before the count, so if this write throws, the count still leaves
        // it out. With two elements, key 2 is set first and "len" then becomes 3.
        Target().Set(count, item);
        Target().Set(CountKey, count + 1);
    }

    void Clear() const { Target().Set(CountKey, 0); }

    /// -1 when there is none.
    int IndexOf(const T& item) const {
        for (int index = 0; index < Count(); ++index) {
            if ((*this)[index] == item) {
                return index;
            }
        }
        return -1;
    }

    bool Contains(const T& item) const { return IndexOf(item) >= 0; }

    bool Remove(const T& item) const {
        // Called for its check alone: a read-only list throws even when the item is absent.
        Target();
        const int index = IndexOf(item);
        if (index >= 0) {
            RemoveAt(index);
        }
        return index >= 0;
    }

    void RemoveAt(int index) const {
        const Bundle& target = Target();
        const int last = Count() - 1;
        // KeyOf rejects an index at or beyond the count before anything is written. Removing index
        // 1 from a, b, c, d moves c to key 1 and d to key 2, then sets the count to 3; key 3 keeps
        // its old d as a left-over.
        for (int next = KeyOf(index).IndexKey(); next < last; ++next) {
            target.Set(next, target.Get(next + 1));
        }
        target.Set(CountKey, last);
    }

    std::vector<T> ToVector() const {
        std::vector<T> items;
        for (int index = 0; index < Count(); ++index) {
            items.push_back((*this)[index]);
        }
        return items;
    }

    /// Lets a writable list be stored in another bundle.
    operator BundleValue() const { return Target(); }

private:
    static constexpr std::string_view CountKey = "len";

    const IBundleValueProvider& Source() const {
        return std::visit([](const IBundleValueProvider& source) -> const IBundleValueProvider& { return source; },
                          _bundle);
    }

    const Bundle& Target() const {
        if (IsReadOnly()) {
            throw MetaEngineException("BundleList`1 is readonly");
        }
        return std::get<Bundle>(_bundle);
    }

    // Tests the upper bound against the current count: with three elements, index 3 throws, so
    // appending needs Add.
    BundleKey KeyOf(int index) const {
        if (index >= Count()) {
            throw IndexOutOfRangeException("Index is outside the bundle list");
        }
        return index;
    }

    std::variant<Bundle, BundleSnapshot> _bundle;
    Reader _read;
};

namespace BundleLists {

// Without an argument the variant holds its first alternative, a default Bundle, so the list is
// writable.
inline BundleList<std::string> OfStrings(std::variant<Bundle, BundleSnapshot> bundle = {}) {
    return {std::move(bundle), &BundleValue::AsString};
}

inline BundleList<std::int32_t> OfInts(std::variant<Bundle, BundleSnapshot> bundle = {}) {
    return {std::move(bundle), &BundleValue::AsInt};
}

} // namespace BundleLists

} // namespace Qel::Meta::Engine
