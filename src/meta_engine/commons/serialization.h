#pragma once

#include <any>
#include <concepts>
#include <cstdint>
#include <map>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

#include "base/fields.h"

namespace Qel::Meta::Engine {

/// How a body is encoded. The numbers travel on the wire.
enum class SerializationFormat : std::uint8_t { Unknown, Json, MessagePack };
QEL_ENUM_NAMES(SerializationFormat, Unknown, Json, MessagePack);

/// A model object that travels as a wire record.
template <class T>
concept IModelToDto = requires(const T& model) { model.ToDto(); };

/// A wire record that stands for a model object.
template <class T>
concept IDtoToModel = requires(const T& dto) { dto.ToModel(); };

/// What is known at run time of a record, which lists its fields in `Describe`. One that travels as a custom object
/// also declares its dotted `FullName`.
struct SerializableType {
    std::string_view FullName;
    std::any (*Read)(const Document& source, const FieldOptions& options);
    Document (*Write)(const std::any& record, const FieldOptions& options);
    /// The record's model form, or the record itself when it has none.
    std::any (*ToModel)(const std::any& record);

    template <class T>
    static const SerializableType& Of() {
        static constexpr SerializableType Type{
            .FullName = []() -> std::string_view {
                if constexpr (requires { T::FullName; }) {
                    return T::FullName;
                } else {
                    return {};
                }
            }(),
            .Read = [](const Document& source,
                       const FieldOptions& options) { return std::any(FromDocument<T>(source, options)); },
            .Write = [](const std::any& record,
                        const FieldOptions& options) { return ToDocument(std::any_cast<const T&>(record), options); },
            .ToModel = [](const std::any& record) -> std::any {
                if constexpr (IDtoToModel<T>) {
                    return std::any_cast<const T&>(record).ToModel();
                } else {
                    return record;
                }
            },
        };
        return Type;
    }
};

/// Turns records into bytes and back. Any thread may use it; errors of the format reach the caller.
class ISerializer {
public:
    virtual ~ISerializer() = default;

    virtual Engine::SerializationFormat SerializationFormat() const = 0;
    /// How this format lays records out.
    virtual FieldOptions Options() const = 0;
    virtual Bytes Encode(const Document& document) const = 0;
    virtual Document Decode(ByteSpan bytes) const = 0;

    template <class T>
    Bytes SerializeToByteArray(const T& record) const {
        return Encode(ToDocument(record, Options()));
    }

    template <class T>
    T Deserialize(ByteSpan bytes) const {
        return FromDocument<T>(Decode(bytes), Options());
    }

    Bytes SerializeToByteArray(const SerializableType& type, const std::any& record) const;
    std::any Deserialize(const SerializableType& type, ByteSpan bytes) const;
};

/// Compact UTF-8 JSON with camel-case names, which leaves absent and default members out.
class JsonSerializer final : public ISerializer {
public:
    static const JsonSerializer& Instance();

    Engine::SerializationFormat SerializationFormat() const override { return Engine::SerializationFormat::Json; }
    FieldOptions Options() const override { return JsonFields; }
    Bytes Encode(const Document& document) const override;
    Document Decode(ByteSpan bytes) const override;

    template <class T>
    std::string SerializeToJson(const T& record) const {
        return ToJson(record, Options());
    }
};

/// The names under which custom objects travel.
class ITypeRegistry {
public:
    virtual ~ITypeRegistry() = default;
    virtual std::string GetSerializationNameOfType(const SerializableType& type) const = 0;
    virtual const SerializableType& GetTypeBySerializationName(std::string_view serializationName) = 0;
};

/// Knows a type by its full name unless it was registered under another. Any thread may use it.
class DefaultTypeRegistry final : public ITypeRegistry {
public:
    /// `knownTypes` are those that an unregistered name is looked for among.
    explicit DefaultTypeRegistry(std::vector<const SerializableType*> knownTypes = {});

    /// Fails, changing nothing, when the name or the type is registered already.
    void RegisterType(const SerializableType& type, std::string_view name);

    std::string GetSerializationNameOfType(const SerializableType& type) const override;
    const SerializableType& GetTypeBySerializationName(std::string_view serializationName) override;

private:
    void Add(const SerializableType& type, const std::string& name);

    const std::vector<const SerializableType*> _knownTypes;
    mutable std::mutex _mutex;
    std::map<std::string, const SerializableType*> _typeByName;
    std::map<const SerializableType*, std::string> _nameByType;
};

} // namespace Qel::Meta::Engine
