#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string_view>

#include "base/text.h"

namespace Qel::Meta::Engine {

namespace Sizes {

inline constexpr int B = 1;
inline constexpr int KB = 1024 * B;
inline constexpr int MB = 1024 * KB;

} // namespace Sizes

namespace Alphabet {

inline constexpr std::string_view Digits = "0123456789";
inline constexpr std::string_view Chars = "ABCDEFGHIJKLMNOPQRSTUVWXYZ";
inline constexpr std::string_view CharsAndDigits = "ABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";

} // namespace Alphabet

namespace ReusableReadBuffer {

inline constexpr int ReusableBytesReadBuffSize = 10 * Sizes::MB;

/// The calling thread's own buffer, made on its first call.
std::span<std::uint8_t> Get();

} // namespace ReusableReadBuffer

/// A stream over a borrowed buffer of fixed size. `SetLength(0)` readies it for the next use.
class ReusableMemoryStream {
public:
    explicit ReusableMemoryStream(std::span<std::uint8_t> buffer) : _buffer(buffer), _length(buffer.size()) {}

    std::size_t Length() const { return _length; }
    std::size_t Position() const { return _position; }
    void SetLength(std::size_t length);
    void Seek(std::size_t position);

    /// Returns how many bytes there were to read.
    std::size_t Read(std::span<std::uint8_t> destination);
    void Write(ByteSpan bytes);

private:
    std::span<std::uint8_t> _buffer;
    std::size_t _length;
    std::size_t _position = 0;
};

} // namespace Qel::Meta::Engine
