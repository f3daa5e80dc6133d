#pragma once

// Replication: the messages of a battle and the peers that carry them, snapshots of the state, what a client uploads,
// interpolation, and the server's actors.

#include <concepts>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "base/maybe.h"
#include "shared/wire/data_stream.h"

namespace Qel::Lumo::Shared {

/// A message is a plain record with a `MessageName`. One that can travel also lists its fields, in wire order:
/// `void Transfer(auto& io) { io(EntityId, Amount); }`
template <class T>
concept MessageRecord = std::convertible_to<decltype(T::MessageName), std::string_view>;

/// Writes the fields that a record lists.
class MessageWriter {
public:
    explicit MessageWriter(IDataWriter& writer) : _writer(writer) {}

    void operator()(const auto&... fields) { (Write(fields), ...); }

    /// Bytes behind a 16-bit length.
    void Payload(const Bytes& bytes);

private:
    void Write(std::int32_t value) { _writer.WriteInt(value); }
    void Write(std::uint32_t value) { _writer.WriteUInt(value); }
    void Write(std::uint8_t value) { _writer.WriteByte(value); }
    void Write(bool value) { _writer.WriteBool(value); }
    void Write(const std::string& value) { _writer.WriteString(value); }
    void Write(Platform::Vector3 value) { _writer.WriteVector3(value); }

    template <class T>
    void Write(const Maybe<T>& value) {
        Write(value.HasValue());
        if (value) {
            Write(*value);
        }
    }

    template <class T>
    void Write(const std::vector<T>& list) {
        _writer.WriteCount(list.size());
        for (const T& entry : list) {
            Write(entry);
        }
    }

    template <class Record>
    void Write(const Record& record) {
        // One field list serves both directions; writing changes nothing.
        const_cast<Record&>(record).Transfer(*this);
    }

    IDataWriter& _writer;
};

/// Reads the fields that a record lists. Every count is checked against the data that remains.
class MessageReader {
public:
    explicit MessageReader(IDataReader& reader) : _reader(reader) {}

    void operator()(auto&... fields) { (Read(fields), ...); }
    void Payload(Bytes& bytes);

private:
    void Read(std::int32_t& value) { value = _reader.ReadInt(); }
    void Read(std::uint32_t& value) { value = _reader.ReadUInt(); }
    void Read(std::uint8_t& value) { value = _reader.ReadByte(); }
    void Read(bool& value) { value = _reader.ReadBool(); }
    void Read(std::string& value) { value = _reader.ReadString(); }
    void Read(Platform::Vector3& value) { value = _reader.ReadVector3(); }

    template <class T>
    void Read(Maybe<T>& value) {
        value = {};
        if (_reader.ReadBool()) {
            value = T{};
            Read(*value);
        }
    }

    template <class T>
    void Read(std::vector<T>& list) {
        list.clear();
        for (auto count = _reader.ReadCount(); count > 0; --count) {
            Read(list.emplace_back());
        }
    }

    template <class Record>
    void Read(Record& record) {
        record.Transfer(*this);
    }

    IDataReader& _reader;
};

/// Any battle message. It never changes once made, so holders and threads share it instead of cloning it.
class INetworkMessage {
public:
    virtual ~INetworkMessage() = default;
    virtual std::string_view Name() const = 0;

    /// The body, without the code. Throws for a message that only exists inside the client.
    virtual void WriteTo(IDataWriter& writer) const = 0;

    /// The record if it is a `T`, else null.
    template <MessageRecord T>
    const T* As() const;

protected:
    [[noreturn]] void ThrowLocalOnly() const;
};

using MessagePtr = std::shared_ptr<INetworkMessage>;

template <MessageRecord T>
class BoxedMessage final : public INetworkMessage {
public:
    explicit BoxedMessage(T record) : _record(std::move(record)) {}

    const T& Record() const { return _record; }
    std::string_view Name() const override { return T::MessageName; }

    void WriteTo(IDataWriter& writer) const override {
        if constexpr (requires(T record, MessageWriter io) { record.Transfer(io); }) {
            MessageWriter{writer}(_record);
        } else {
            ThrowLocalOnly();
        }
    }

private:
    T _record;
};

template <MessageRecord T>
const T* INetworkMessage::As() const {
    return Name() == T::MessageName ? &static_cast<const BoxedMessage<T>*>(this)->Record() : nullptr;
}

template <MessageRecord T>
MessagePtr MakeMessage(T record) {
    return std::make_shared<BoxedMessage<T>>(std::move(record));
}

/// Reads one record's body. Bytes that follow it are left unread.
template <class T>
T ReadRecord(IDataReader& reader) {
    T record;
    MessageReader{reader}(record);
    return record;
}

} // namespace Qel::Lumo::Shared
