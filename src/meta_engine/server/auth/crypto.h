#pragma once

#include "base/maybe.h"
#include "base/text.h"

namespace Qel::Meta::Engine::Crypto {

inline constexpr std::size_t AesKeySize = 32;
inline constexpr std::size_t AesBlockSize = 16;
inline constexpr std::size_t HmacSize = 32;

/// Fit for keys.
Bytes RandomBytes(std::size_t count);

Bytes HmacSha256(ByteSpan key, ByteSpan data);

/// Takes as long wherever the two differ.
bool FixedTimeEquals(ByteSpan a, ByteSpan b);

/// AES-256 in CBC mode with PKCS #7 padding.
Bytes AesEncrypt(ByteSpan key, ByteSpan iv, ByteSpan plain);
/// None when the padding is wrong.
Maybe<Bytes> AesDecrypt(ByteSpan key, ByteSpan iv, ByteSpan cipher);

} // namespace Qel::Meta::Engine::Crypto
