#include "platform/assets/content_types.h"

#include "base/exceptions.h"

namespace Qel::Platform {
namespace {

template <class Map>
void AddOnce(Map& map, std::string name, typename Map::mapped_type value) {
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

} // namespace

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
    return slash != path.npos ? FindFormat(path.substr(0, slash)) : nullptr;
}

} // namespace Qel::Platform
