#include "shared/foundation/symbol.h"

#include <map>
#include <mutex>

namespace Qel::Lumo::Shared {

Symbol Symbol::ValueOf(std::string_view text) {
    static std::mutex mutex;
    // Entries are never removed or moved, so a symbol can point at its key.
    static std::map<std::string, int, std::less<>> indices;

    const std::scoped_lock lock(mutex);
    auto entry = indices.find(text);
    if (entry == indices.end()) {
        entry = indices.emplace(text, static_cast<int>(indices.size())).first;
    }
    return {entry->second, entry->first};
}

} // namespace Qel::Lumo::Shared
