/*
 * Hands out a per-thread scratch buffer and implements a stream that works in place over borrowed
 * memory, keeping position <= length <= buffer size.
 */
#include "meta_engine/commons/buffers.h"

#include <algorithm>

#include "base/exceptions.h"

namespace Qel::Meta::Engine {

std::span<std::uint8_t> ReusableReadBuffer::Get() {
    thread_local Bytes buffer(ReusableBytesReadBuffSize);
    return buffer;
}

void ReusableMemoryStream::SetLength(std::size_t length) {
    if (length > _buffer.size()) {
        throw NotSupportedException("Memory stream is not expandable.");
    }
    _length = length;
    _position = std::min(_position, length);
}

void ReusableMemoryStream::Seek(std::size_t position) {
    if (position > _length) {
        throw ArgumentOutOfRangeException("The position lies beyond the end of the stream.");
    }
    _position = position;
}

std::size_t ReusableMemoryStream::Read(std::span<std::uint8_t> destination) {
    // The position never exceeds the length, so the subtraction can't wrap; at the end the count
    // is 0.
    const std::size_t count = std::min(destination.size(), _length - _position);
    std::ranges::copy(_buffer.subspan(_position, count), destination.begin());
    _position += count;
    return count;
}

void ReusableMemoryStream::Write(ByteSpan bytes) {
    // Runs before the copy, so a write that doesn't fit throws with nothing changed. With length
    // 10 and position 4, writing 3 bytes leaves the length at 10.
    SetLength(std::max(_length, _position + bytes.size()));
    std::ranges::copy(bytes, _buffer.subspan(_position).begin());
    _position += bytes.size();
}

} // namespace Qel::Meta::Engine
