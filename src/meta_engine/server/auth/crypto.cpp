/*
 * Thin wrappers around OpenSSL that take and return byte buffers. Encryption and decryption share
 * one helper, which checks the key sizes, runs the cipher and gives none when OpenSSL fails;
 * random bytes and signatures go through `Ensure` instead.
 */
#include "meta_engine/server/auth/crypto.h"

#include <memory>

#include <openssl/crypto.h>
#include <openssl/evp.h>
#include <openssl/hmac.h>
#include <openssl/rand.h>

#include "meta_engine/commons/ensure.h"

namespace Qel::Meta::Engine::Crypto {
namespace {

int LengthOf(ByteSpan bytes) {
    return static_cast<int>(bytes.size());
}

Maybe<Bytes> Aes(ByteSpan key, ByteSpan iv, ByteSpan input, bool encrypt) {
    Ensure::That(key.size() == AesKeySize && iv.size() == AesBlockSize, "Wrong size of the AES key or vector");
    const std::unique_ptr<EVP_CIPHER_CTX, decltype(&EVP_CIPHER_CTX_free)> context(EVP_CIPHER_CTX_new(),
                                                                                  EVP_CIPHER_CTX_free);
    // Padding adds 1 to 16 bytes, so one extra block is always enough: 20 bytes encrypt to 32 in a
    // buffer of 36.
    Bytes output(input.size() + AesBlockSize);
    int bodyLength = 0;
    int tailLength = 0;
    // The first failure ends the chain, so a null context is never used. When decrypting, the
    // final step also fails if the input is not a whole number of blocks.
    if (!context || !EVP_CipherInit_ex(context.get(), EVP_aes_256_cbc(), nullptr, key.data(), iv.data(), encrypt) ||
        !EVP_CipherUpdate(context.get(), output.data(), &bodyLength, input.data(), LengthOf(input)) ||
        !EVP_CipherFinal_ex(context.get(), output.data() + bodyLength, &tailLength)) {
        return {};
    }
    output.resize(static_cast<std::size_t>(bodyLength + tailLength));
    return output;
}

} // namespace

Bytes RandomBytes(std::size_t count) {
    Bytes bytes(count);
    Ensure::That(RAND_bytes(bytes.data(), LengthOf(bytes)) == 1, "The system gives no random bytes");
    return bytes;
}

Bytes HmacSha256(ByteSpan key, ByteSpan data) {
    Bytes mac(HmacSize);
    Ensure::That(HMAC(EVP_sha256(), key.data(), LengthOf(key), data.data(), data.size(), mac.data(), nullptr) !=
                     nullptr,
                 "Can't compute a signature");
    return mac;
}

bool FixedTimeEquals(ByteSpan a, ByteSpan b) {
    // The sizes go first because `CRYPTO_memcmp` reads `a.size()` bytes from both buffers.
    return a.size() == b.size() && CRYPTO_memcmp(a.data(), b.data(), a.size()) == 0;
}

Bytes AesEncrypt(ByteSpan key, ByteSpan iv, ByteSpan plain) {
    return Aes(key, iv, plain, true).Value();
}

Maybe<Bytes> AesDecrypt(ByteSpan key, ByteSpan iv, ByteSpan cipher) {
    return Aes(key, iv, cipher, false);
}

} // namespace Qel::Meta::Engine::Crypto
