#pragma once

#include <algorithm>
#include <initializer_list>
#include <unordered_map>
#include <vector>

#include "base/ordered_map.h"
#include "meta_engine/model/keys.h"

namespace Qel::Meta::Engine {

using TagSet = OrderedSet<Tag>;

/// Finds elements by their tags, in the order in which they were added.
template <class T>
class TagIndex {
public:
    void Add(const Tag& tag, const T& element) { _ix[tag].insert(element); }

    void Remove(const Tag& tag, const T& element) {
        if (const auto found = _ix.find(tag); found != _ix.end()) {
            found->second.erase(element);
        }
    }

    std::vector<T> FindBy(const Tag& tag) const { return FindBy({tag}); }

    /// The elements that carry all of `tags`. Walks only the smallest of the tags' sets.
    std::vector<T> FindBy(std::initializer_list<Tag> tags) const {
        std::vector<const OrderedSet<T>*> sets;
        for (const Tag& tag : tags) {
            const auto found = _ix.find(tag);
            if (found == _ix.end()) {
                return {};
            }
            sets.push_back(&found->second);
        }
        if (sets.empty()) {
            return {};
        }
        const OrderedSet<T>* smallest = std::ranges::min(sets, {}, [](const auto* set) { return set->size(); });
        std::erase(sets, smallest);

        std::vector<T> result;
        for (const T& element : *smallest) {
            if (std::ranges::all_of(sets, [&](const auto* set) { return set->contains(element); })) {
                result.push_back(element);
            }
        }
        return result;
    }

private:
    std::unordered_map<Tag, OrderedSet<T>> _ix;
};

} // namespace Qel::Meta::Engine
