/*
 * Converts between MessagePack bytes and `Document`. Reading checks the bytes in a dry run,
 * unpacks them into the library's object tree and copies that into a document with `FromObject`.
 * Writing needs no tree: `Pack` walks the document and appends to one `Output`, through the
 * library's packer or, for reals, directly. Dates travel as the format's timestamp extension, in
 * seconds since the Unix epoch and nanoseconds, while `DateTime` counts ticks from its own zero,
 * so both directions shift by `UnixEpochSeconds`.
 */
#define MSGPACK_NO_BOOST
#include <msgpack.hpp>

#include "base/document.h"
#include "base/exceptions.h"
#include "base/format.h"
#include "base/overloaded.h"

namespace Qel::inline Base {
namespace {

constexpr std::int8_t TimestampType = -1;
constexpr std::int64_t NanosecondsPerTick = 100;
constexpr std::int64_t UnixEpochSeconds = DateTime::UnixEpochTicks / TimeSpan::TicksPerSecond;

/// The middle timestamp form keeps the seconds in this many low bits, and the nanoseconds above them.
constexpr int PackedSecondBits = 34;

struct Output {
    // The one operation the packer asks of its stream. It appends at once, so bytes from the
    // packer and from `WriteReal` keep their order.
    void write(const char* data, std::size_t size) { bytes.insert(bytes.end(), data, data + size); }

    Bytes bytes;
};

using Packer = msgpack::packer<Output>;

// The bytes 01 02 give 1 << 8 | 2 = 258.
std::uint64_t ReadBigEndian(std::string_view bytes) {
    std::uint64_t value = 0;
    for (const unsigned char byte : bytes) {
        value = value << 8 | byte;
    }
    return value;
}

std::string BigEndian(std::uint64_t value, int size) {
    std::string bytes;
    // After the decrement `size` is the index of the byte to write, highest first: 258 in 2 bytes
    // gives 01, then 02. Bits above `size` bytes are dropped.
    while (size-- > 0) {
        bytes += static_cast<char>(value >> (8 * size));
    }
    return bytes;
}

DateTime ReadTimestamp(const msgpack::object_ext& extension) {
    const std::string_view body(extension.data(), extension.size);
    // The length alone tells the form: 4 bytes of seconds, 8 with both parts packed together, or
    // 12 with the nanoseconds in the first 4 and signed seconds in the rest.
    if (extension.type() != TimestampType || (body.size() != 4 && body.size() != 8 && body.size() != 12)) {
        throw SerializationException("Invalid MessagePack: unknown extension");
    }
    const bool wide = body.size() == 12;
    const auto packed = ReadBigEndian(body.substr(wide ? 4 : 0));
    // The 4-byte form needs no case of its own: its value is below 2^32, so the mask keeps it
    // whole and the shift below leaves 0 nanoseconds.
    const auto seconds = static_cast<std::int64_t>(wide ? packed : packed & ((1ULL << PackedSecondBits) - 1));
    const auto nanoseconds =
        static_cast<std::int64_t>(wide ? ReadBigEndian(body.substr(0, 4)) : packed >> PackedSecondBits);
    // Anything finer than a tick is cut off: 250 ns become 2 ticks.
    const auto fraction = nanoseconds / NanosecondsPerTick;
    // Must come before the multiplication below, which the 64-bit seconds of the wide form could
    // overflow. The fraction may not reach a whole second.
    if (seconds < -UnixEpochSeconds || seconds > DateTime::MaxTicks / TimeSpan::TicksPerSecond - UnixEpochSeconds ||
        fraction >= TimeSpan::TicksPerSecond) {
        throw SerializationException("Invalid MessagePack: date out of range");
    }
    return DateTime((seconds + UnixEpochSeconds) * TimeSpan::TicksPerSecond + fraction);
}

void WriteTimestamp(Packer& packer, DateTime time) {
    // A time before 1970 wraps to a huge unsigned number, whose high bits select the 12-byte form
    // below.
    const auto seconds = static_cast<std::uint64_t>(time.Ticks() / TimeSpan::TicksPerSecond - UnixEpochSeconds);
    const auto nanoseconds = static_cast<std::uint64_t>(time.Ticks() % TimeSpan::TicksPerSecond * NanosecondsPerTick);
    const auto packed = nanoseconds << PackedSecondBits | seconds;
    // Picks the shortest form that fits. One second exactly packs to 1 and takes 4 bytes; with 500
    // ns more, the high half is 500 * 4 = 2000 and it takes 8. `packed` is used only when the
    // seconds fit in their 34 bits.
    const auto body = seconds >> PackedSecondBits ? BigEndian(nanoseconds, 4) + BigEndian(seconds, 8)
                                                  : BigEndian(packed, packed >> 32 ? 8 : 4);
    packer.pack_ext(body.size(), TimestampType).pack_ext_body(body.data(), static_cast<std::uint32_t>(body.size()));
}

/// Written by hand because the library would turn a whole-valued float into an integer, and peers tell them apart.
void WriteReal(Output& output, char marker, std::uint64_t bits, int size) {
    const auto bytes = marker + BigEndian(bits, size);
    output.write(bytes.data(), bytes.size());
}

Document FromObject(const msgpack::object& object) {
    const auto& via = object.via;
    switch (object.type) {
    case msgpack::type::NIL:
        return {};
    case msgpack::type::BOOLEAN:
        return via.boolean;
    case msgpack::type::POSITIVE_INTEGER:
        return via.u64;
    case msgpack::type::NEGATIVE_INTEGER:
        return via.i64;
    case msgpack::type::FLOAT32:
        // The library keeps both widths as a double; narrowing restores the original float, so it
        // is written back in 4 bytes.
        return static_cast<float>(via.f64);
    case msgpack::type::FLOAT64:
        return via.f64;
    case msgpack::type::STR:
        return std::string(via.str.ptr, via.str.size);
    case msgpack::type::BIN:
        return Bytes(via.bin.ptr, via.bin.ptr + via.bin.size);
    case msgpack::type::EXT:
        return ReadTimestamp(via.ext);
    case msgpack::type::ARRAY: {
        Document::List list;
        list.reserve(via.array.size);
        std::ranges::transform(std::span(via.array.ptr, via.array.size), std::back_inserter(list), FromObject);
        return list;
    }
    case msgpack::type::MAP:
        break;
    }
    Document::Map map;
    for (const auto& [key, value] : std::span(via.map.ptr, via.map.size)) {
        // Document names are text, so an integer key 7 becomes "7", and `Pack` would write it back
        // as a string.
        const auto name = FromObject(key);
        map.emplace_back(name.IsInteger() ? ToText(name.AsInteger()) : name.AsText(), FromObject(value));
    }
    return map;
}

void Pack(Output& output, const Document& document) {
    Packer packer(output);
    std::visit(Overloaded{
                   [&](std::monostate) { packer.pack_nil(); },
                   [&](float value) { WriteReal(output, '\xca', std::bit_cast<std::uint32_t>(value), 4); },
                   [&](double value) { WriteReal(output, '\xcb', std::bit_cast<std::uint64_t>(value), 8); },
                   [&](DateTime time) { WriteTimestamp(packer, time); },
                   [&](const Document::List& list) {
                       // The count goes first, and exactly that many elements must follow for the
                       // output to be readable.
                       packer.pack_array(static_cast<std::uint32_t>(list.size()));
                       for (const auto& element : list) {
                           Pack(output, element);
                       }
                   },
                   [&](const Document::Map& map) {
                       packer.pack_map(static_cast<std::uint32_t>(map.size()));
                       for (const auto& [name, value] : map) {
                           packer.pack(name);
                           Pack(output, value);
                       }
                   },
                   [&](const auto& plain) { packer.pack(plain); },
               },
               document.Raw());
}

} // namespace

Document MessagePack::Parse(ByteSpan bytes) {
    const auto* data = reinterpret_cast<const char*>(bytes.data());
    const auto size = bytes.size();
    // A dry run first: it allocates nothing, and proves that every count is backed by data.
    if (msgpack::null_visitor dryRun; size == 0 || !msgpack::parse(data, size, dryRun)) {
        throw SerializationException("Invalid MessagePack: malformed or truncated");
    }
    try {
        // No count or length may exceed the input's size, and the depth limit also bounds the
        // recursion of `FromObject`.
        const msgpack::unpack_limit limit(size, size, size, size, size, MaxDocumentDepth);
        // The unpacked tree lives only until this statement ends, so `FromObject` has to copy text
        // and bytes out of it.
        return FromObject(msgpack::unpack(data, size, nullptr, nullptr, limit).get());
    } catch (const msgpack::unpack_error& error) {
        throw SerializationException(Format("Invalid MessagePack: {0}", error.what()));
    }
}

Bytes MessagePack::Write(const Document& document) {
    Output output;
    Pack(output, document);
    // A member of a local is not moved by itself, so without this the buffer would be copied.
    return std::move(output.bytes);
}

} // namespace Qel::inline Base
