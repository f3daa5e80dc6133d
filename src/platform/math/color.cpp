/*
 * Converts colours to and from hex text at 8 bits a channel, and samples gradients by binary
 * search over stops that must already be in order of time.
 */
#include "platform/math/color.h"

#include <charconv>
#include <cstdint>

#include <fmt/format.h>

namespace Qel::Platform {

std::optional<Color> Color::FromHex(std::string_view text) {
    const bool hasAlpha = text.size() == std::string_view("#RRGGBBAA").size();
    if (!text.starts_with('#') || (!hasAlpha && text.size() != std::string_view("#RRGGBB").size())) {
        return std::nullopt;
    }
    std::uint32_t bits = 0;
    const char* end = text.data() + text.size();
    if (std::from_chars(text.data() + 1, end, bits, 16).ptr != end) {
        return std::nullopt;
    }
    if (!hasAlpha) {
        bits = bits << 8 | 0xFF;
    }
    const auto channel = [bits](int shift) { return static_cast<float>(bits >> shift & 0xFF) / 255; };
    return Color{channel(24), channel(16), channel(8), channel(0)};
}

std::string Color::ToHex(bool withAlpha) const {
    // Channels beyond 1 are clamped, as they would need more than two digits; 0.5 gives 127.5,
    // rounds to 128 and prints as 80.
    const auto digits = [](float channel) { return fmt::format("{:02X}", std::lrint(Clamp01(channel) * 255)); };
    return digits(r) + digits(g) + digits(b) + (withAlpha ? digits(a) : "");
}

Color Gradient::Evaluate(float time) const {
    if (stops.empty()) {
        return Color::White;
    }
    const auto next = std::ranges::upper_bound(stops, time, {}, &Stop::time);
    // The search finds the first stop later than `time`, so of stops that share a time the last
    // one counts, and the two blended below never share one.
    if (next == stops.begin() || next == stops.end()) {
        return next == stops.begin() ? stops.front().color : stops.back().color;
    }
    const Stop& previous = *(next - 1);
    return Lerp(previous.color, next->color, InverseLerp(previous.time, next->time, time));
}

} // namespace Qel::Platform
