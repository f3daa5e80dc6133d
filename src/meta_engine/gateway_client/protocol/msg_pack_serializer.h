#pragma once

#include <cstddef>

#include "meta_engine/commons/buffers.h"
#include "meta_engine/commons/serialization.h"

namespace Qel::Meta::Engine {

/// The most that one message or configuration from a server may take, once decompressed.
inline constexpr std::size_t MaxMessageLength = 64 * Sizes::MB;

/// MessagePack in which a record is the array of its fields.
class MsgPackSerializer final : public ISerializer {
public:
    static const MsgPackSerializer& Instance();

    Engine::SerializationFormat SerializationFormat() const override {
        return Engine::SerializationFormat::MessagePack;
    }
    FieldOptions Options() const override { return MessagePackFields; }
    Bytes Encode(const Document& document) const override { return MessagePack::Write(document); }
    Document Decode(ByteSpan bytes) const override { return MessagePack::Parse(bytes); }

    template <class T>
    Bytes SerializeToByteArrayWithCompression(const T& record) const {
        return Compress(SerializeToByteArray(record));
    }

    template <class T>
    T DeserializeWithCompression(ByteSpan bytes) const {
        return Deserialize<T>(Decompress(bytes));
    }

    /// Wraps plain MessagePack as an array of LZ4 blocks behind an extension that lists their raw lengths.
    /// Short input stays as it is.
    static Bytes Compress(ByteSpan plain);
    /// Also takes the single-block form, and plain MessagePack.
    static Bytes Decompress(ByteSpan bytes);
};

/// The serializer of a body whose header names `format`: anything but JSON counts as MessagePack.
const ISerializer& SerializerFor(SerializationFormat format);

} // namespace Qel::Meta::Engine
