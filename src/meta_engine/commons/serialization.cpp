/*
 * Turns type-erased records into bytes and back, and maps record types to their wire names. A
 * record passes through a `Document`: the type's function pointers convert between record and
 * document, the format's `Encode` and `Decode` between document and bytes. The registry keeps two
 * maps, one for each direction, under a single mutex.
 */
#include "meta_engine/commons/serialization.h"

#include <algorithm>

#include "meta_engine/commons/ensure.h"

namespace Qel::Meta::Engine {

Bytes ISerializer::SerializeToByteArray(const SerializableType& type, const std::any& record) const {
    return Encode(type.Write(record, Options()));
}

std::any ISerializer::Deserialize(const SerializableType& type, ByteSpan bytes) const {
    return type.Read(Decode(bytes), Options());
}

const JsonSerializer& JsonSerializer::Instance() {
    static const JsonSerializer instance;
    return instance;
}

Bytes JsonSerializer::Encode(const Document& document) const {
    const std::string text = Json::Write(document);
    return {text.begin(), text.end()};
}

Document JsonSerializer::Decode(ByteSpan bytes) const {
    return Json::Parse(Text::FromBytes(bytes));
}

DefaultTypeRegistry::DefaultTypeRegistry(std::vector<const SerializableType*> knownTypes)
    : _knownTypes(std::move(knownTypes)) {}

void DefaultTypeRegistry::RegisterType(const SerializableType& type, std::string_view name) {
    const std::scoped_lock lock(_mutex);
    Add(type, Ensure::NotBlank(name, "name"));
}

std::string DefaultTypeRegistry::GetSerializationNameOfType(const SerializableType& type) const {
    const std::scoped_lock lock(_mutex);
    // An unregistered type is answered with its full name but not recorded.
    return FindBy(_nameByType, &type).GetOrElse(std::string(type.FullName));
}

const SerializableType& DefaultTypeRegistry::GetTypeBySerializationName(std::string_view serializationName) {
    const std::string name = Ensure::NotBlank(serializationName, "serializationName");
    const std::scoped_lock lock(_mutex);
    if (!_typeByName.contains(name)) {
        // A name not seen before is matched against the known types' full names and then
        // registered, so later calls find it in the map. If that type already has another name,
        // `Add` throws.
        const auto known = std::ranges::find(_knownTypes, serializationName, &SerializableType::FullName);
        // Must come before `known` is dereferenced, since a failed search yields the end iterator.
        Ensure::That(known != _knownTypes.end(), "Can't resolve type with name: " + name);
        Add(**known, name);
    }
    return *_typeByName.at(name);
}

// The caller must hold `_mutex`, which can't be locked twice by one thread. Both maps are tested
// before either is written, so a refusal leaves them in step. Types are told apart by address,
// which works because `Of` returns one static object per record type.
void DefaultTypeRegistry::Add(const SerializableType& type, const std::string& name) {
    if (_typeByName.contains(name) || _nameByType.contains(&type)) {
        throw ArgumentException("An item with the same key has already been added. Key: " + name);
    }
    _typeByName[name] = &type;
    _nameByType[&type] = name;
}

} // namespace Qel::Meta::Engine
