/*
 * Keeps the names that content may use, each with its factory or check, and a table of copy
 * functions by type. The names belong to one ContentTypes object and are filled without a lock,
 * while the copy table is shared by the whole process and guarded by one. Polymorphic copies the
 * record it holds through that table.
 */
#include "platform/assets/content_types.h"

#include <shared_mutex>
#include <typeindex>
#include <unordered_map>

#include "base/exceptions.h"

namespace Qel::Platform {
namespace {

template <class Map>
void AddOnce(Map& map, std::string name, typename Map::mapped_type value) {
    // Checked first, since emplace would silently keep the old entry.
    if (map.contains(name)) {
        throw ArgumentException(Format("The content name '{0}' is taken", name));
    }
    map.emplace(std::move(name), std::move(value));
}

template <class Map>
typename Map::mapped_type FactoryIn(const Map& map, std::string_view name) {
    const auto found = map.find(name);
    return found != map.end() ? found->second : nullptr;
}

struct Copiers {
    std::shared_mutex lock;
    std::unordered_map<std::type_index, RecordCopier> byType;
};

/// Every world's content adds its types again, on any thread.
Copiers& TheCopiers() {
    static Copiers copiers;
    return copiers;
}

} // namespace

void RecordCopies::Allow(const std::type_info& type, RecordCopier copier) {
    Copiers& copiers = TheCopiers();
    const std::unique_lock writing(copiers.lock);
    // The same type may be added again for another world, so a repeat replaces the entry instead
    // of throwing.
    copiers.byType.insert_or_assign(type, copier);
}

std::unique_ptr<ContentRecord> RecordCopies::Copy(const ContentRecord& record) {
    Copiers& copiers = TheCopiers();
    RecordCopier copier = nullptr;
    {
        const std::shared_lock reading(copiers.lock);
        // typeid gives the record's actual class, so a class derived from an allowed one is not
        // found unless it was allowed itself.
        const auto found = copiers.byType.find(typeid(record));
        copier = found != copiers.byType.end() ? found->second : nullptr;
    }
    // Called after the lock is released: the record may hold a Polymorphic, whose copy comes back
    // here, and a thread must not lock a shared_mutex that it already holds.
    return copier != nullptr ? copier(record) : nullptr;
}

void ContentTypes::AddComponent(std::string name, ComponentFactory factory) {
    AddOnce(_components, std::move(name), factory);
}

void ContentTypes::AddRecord(std::string name, RecordFactory factory) {
    AddOnce(_records, std::move(name), factory);
}

void ContentTypes::AddFormat(std::string path, FileCheck check) {
    AddOnce(_formats, std::move(path), std::move(check));
}

ComponentFactory ContentTypes::FindComponent(std::string_view name) const {
    return FactoryIn(_components, name);
}

RecordFactory ContentTypes::FindRecord(std::string_view name) const {
    return FactoryIn(_records, name);
}

const ContentTypes::FileCheck* ContentTypes::FindFormat(std::string_view path) const {
    if (const auto found = _formats.find(path); found != _formats.end()) {
        return &found->second;
    }
    const std::size_t slash = path.rfind('/');
    // The nearest folder wins: "a/b/c" tries itself, then "a/b", then "a", and then gives null.
    return slash != path.npos ? FindFormat(path.substr(0, slash)) : nullptr;
}

} // namespace Qel::Platform
