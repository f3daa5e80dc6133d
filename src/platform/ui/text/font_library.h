#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

namespace Qel::Platform {

enum class FontFace : std::uint8_t { Regular, Bold, Fallback, Icons };

/// A shape in one of the faces.
struct Glyph {
    FontFace face = FontFace::Regular;
    std::uint32_t index = 0;
    float advance = 0; ///< in ems
};

/// Coverage of a glyph, top row first. `left` and `top` place its corner relative to the pen, y up.
struct GlyphBitmap {
    int width = 0;
    int height = 0;
    int left = 0;
    int top = 0;
    std::vector<std::uint8_t> pixels;
};

/// The game's text and icon fonts. A face is opened when it is first needed; a missing one throws.
class FontLibrary {
public:
    /// Height of capital letters in ems. Lines and icons are centred on it.
    static constexpr float CapHeight = 0.66f;
    /// Where the middle of an icon lies above its pen, in ems.
    static constexpr float IconMiddle = 0.375f;

    FontLibrary();
    ~FontLibrary();

    /// The character from the text face, else from the fallback face, else the "missing" box.
    Glyph Find(char32_t character, bool bold);
    std::optional<Glyph> FindIcon(const std::string& name);
    /// The correction to the advance between two neighbours, in ems.
    float Kerning(const Glyph& left, const Glyph& right);
    /// `shift` moves the outline right by a fraction of a pixel.
    GlyphBitmap Rasterize(const Glyph& glyph, float pixelSize, float shift);

private:
    class Faces;

    Glyph Measure(FontFace face, std::uint32_t index);

    std::unique_ptr<Faces> _faces;
    std::unordered_map<std::uint32_t, Glyph> _characters;
    std::unordered_map<std::string, std::optional<Glyph>> _icons;
};

} // namespace Qel::Platform
