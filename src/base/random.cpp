/*
 * Produces repeatable pseudo-random draws, and identifiers that do not depend on them.
 * Default-built generators take their seeds from one atomic counter shared by the process; after
 * that each works on its own state without a lock. Bounded and fractional draws go through
 * `NextUInt`, one step of the sequence per draw.
 */
#include "base/random.h"

#include <atomic>
#include <limits>
#include <random>

#include <unistd.h>

#include "base/exceptions.h"
#include "base/text.h"

namespace Qel::inline Base {
namespace {

constexpr std::uint32_t GoldenRatio = 0x9E3779B9;

/// Spreads neighbouring seeds far apart; xorshift alone would begin them with near-equal draws.
std::uint32_t Scramble(std::uint32_t value) {
    value = (value ^ value >> 16) * 0x85EBCA6B;
    value = (value ^ value >> 13) * 0xC2B2AE35;
    return value ^ value >> 16;
}

std::atomic<std::uint32_t>& NextSeed() {
    static std::atomic<std::uint32_t> seed = std::random_device()();
    return seed;
}

} // namespace

Random::Random() : Random(static_cast<std::int32_t>(Scramble(NextSeed().fetch_add(GoldenRatio)))) {}

Random::Random(std::int32_t seed) {
    auto counter = static_cast<std::uint32_t>(seed);
    for (auto& word : _state) {
        counter += GoldenRatio;
        word = Scramble(counter);
    }
}

void Random::Reseed(std::int32_t seed) {
    // The first use of `Shared` on a thread itself takes a seed from the counter, so the counter
    // is set only afterwards.
    Shared() = Random(seed);
    NextSeed() = Shared().NextUInt();
}

Random& Random::Shared() {
    thread_local Random generator;
    return generator;
}

std::uint32_t Random::NextUInt() {
    const auto [x, y, z, w] = _state;
    const std::uint32_t mixed = x ^ x << 11;
    _state = {y, z, w, w ^ w >> 19 ^ mixed ^ mixed >> 8};
    return _state[3];
}

int Random::Next() {
    return Next(std::numeric_limits<int>::max());
}

int Random::Next(int min, int max) {
    if (min > max) {
        throw ArgumentOutOfRangeException("The lower bound of a draw exceeds its upper bound.");
    }
    // Taken in 64 bits, the width fits even for the full range of int. With bounds 10 and 16, a
    // draw of 0x80000000 gives 6 * 2^31 >> 32 = 3, so 13.
    const auto width = static_cast<std::uint64_t>(std::int64_t{max} - min);
    return static_cast<int>(min + static_cast<std::int64_t>(NextUInt() * width >> 32));
}

double Random::NextDouble() {
    return NextUInt() * 0x1p-32;
}

float Random::NextFloat() {
    // A float holds 24 significant bits; converting all 32 could round up to 1.
    return static_cast<float>(NextUInt() >> 8) * 0x1p-24f;
}

Guid Guid::NewGuid() {
    Guid id;
    if (getentropy(id.bytes.data(), id.bytes.size()) != 0) {
        throw IOException("The system has no entropy to give.");
    }
    // Marks it as a version 4 (random) identifier.
    id.bytes[6] = (id.bytes[6] & 0x0F) | 0x40;
    // The top two bits become 10, the variant that goes with that version.
    id.bytes[8] = (id.bytes[8] & 0x3F) | 0x80;
    return id;
}

std::string Guid::ToString(std::string_view style) const {
    std::string text = Text::ToHex(bytes);
    if (style != "N") {
        // Ascending, since each position counts the hyphens already inserted.
        for (const std::size_t at : {8, 13, 18, 23}) {
            text.insert(at, "-");
        }
    }
    return text;
}

} // namespace Qel::inline Base
