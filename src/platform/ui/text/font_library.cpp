/*
 * Looks up glyphs, their metrics and their bitmaps through FreeType. Find and FindIcon cache what
 * Measure returns, and the resulting Glyph carries its face and index, which Kerning and Rasterize
 * use to reach the same face again. Metrics are in ems and hold for any size; pixel size and shift
 * are state on the shared face, so Rasterize sets both before each load.
 */
#include "platform/ui/text/font_library.h"

#include <algorithm>
#include <array>
#include <cmath>

#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_ADVANCES_H

#include "base/exceptions.h"

namespace Qel::Platform {
namespace {

/// In the order of `FontFace`.
constexpr std::array FontFiles{
    "/usr/share/fonts/truetype/play/Play-Regular.ttf",
    "/usr/share/fonts/truetype/play/Play-Bold.ttf",
    "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf",
    "/usr/share/fonts/truetype/materialdesignicons-webfont/materialdesignicons-webfont.ttf",
};

// Unicode ends at 0x10FFFF, so the top bit is free to keep bold and regular entries apart: a bold
// "A" has the key 0x80000041.
constexpr std::uint32_t BoldBit = 1u << 31;

/// FreeType counts pixels in 64ths.
FT_Pos ToFixed(float pixels) {
    return std::lround(pixels * 64);
}

} // namespace

// Owns the FreeType library and the faces opened from it, one slot for each entry of FontFiles.
class FontLibrary::Faces {
public:
    Faces() {
        if (FT_Init_FreeType(&_library) != 0) {
            throw InvalidOperationException("The font rasteriser could not be started");
        }
    }
    // A copy would release the same library twice.
    Faces(const Faces&) = delete;
    Faces& operator=(const Faces&) = delete;
    // FreeType closes the faces of a library along with it, so they need no release of their own.
    ~Faces() { FT_Done_FreeType(_library); }

    FT_Face Get(FontFace which) {
        const auto index = static_cast<std::size_t>(which);
        // A reference into the array, so that FT_New_Face fills the slot and later calls find the
        // face open.
        FT_Face& face = _open.at(index);
        if (face == nullptr && FT_New_Face(_library, FontFiles.at(index), 0, &face) != 0) {
            throw InvalidOperationException(std::string("Cannot read the font ") + FontFiles.at(index));
        }
        return face;
    }

private:
    FT_Library _library = nullptr;
    std::array<FT_Face, FontFiles.size()> _open{};
};

FontLibrary::FontLibrary() : _faces(std::make_unique<Faces>()) {}

// Defined here because unique_ptr needs the complete Faces type to destroy it.
FontLibrary::~FontLibrary() = default;

Glyph FontLibrary::Find(char32_t character, bool bold) {
    const std::uint32_t key = character | (bold ? BoldBit : 0);
    if (const auto known = _characters.find(key); known != _characters.end()) {
        return known->second;
    }
    FontFace face = bold ? FontFace::Bold : FontFace::Regular;
    FT_UInt index = FT_Get_Char_Index(_faces->Get(face), character);
    // FreeType uses index 0 for a missing character. The fallback's own 0 is accepted, and draws
    // that face's box.
    if (index == 0) {
        face = FontFace::Fallback;
        index = FT_Get_Char_Index(_faces->Get(face), character);
    }
    return _characters[key] = Measure(face, index);
}

std::optional<Glyph> FontLibrary::FindIcon(const std::string& name) {
    // The new entry starts out empty, so a name that the font lacks is remembered too and not
    // searched for again.
    const auto [entry, added] = _icons.try_emplace(name);
    if (added) {
        if (const FT_UInt index = FT_Get_Name_Index(_faces->Get(FontFace::Icons), name.c_str()); index != 0) {
            entry->second = Measure(FontFace::Icons, index);
        }
    }
    return entry->second;
}

Glyph FontLibrary::Measure(FontFace face, std::uint32_t index) {
    FT_Face font = _faces->Get(face);
    FT_Fixed advance = 0;
    // Unscaled advances come in font units: 1024 in a face of 2048 units per em is 0.5 em.
    FT_Get_Advance(font, index, FT_LOAD_NO_SCALE, &advance);
    return {face, index, static_cast<float>(advance) / font->units_per_EM};
}

float FontLibrary::Kerning(const Glyph& left, const Glyph& right) {
    FT_Face font = _faces->Get(left.face);
    FT_Vector kerning{};
    // Glyphs of different faces have no common kerning table, so their correction stays 0.
    if (left.face == right.face && FT_HAS_KERNING(font)) {
        FT_Get_Kerning(font, left.index, right.index, FT_KERNING_UNSCALED, &kerning);
    }
    return static_cast<float>(kerning.x) / font->units_per_EM;
}

GlyphBitmap FontLibrary::Rasterize(const Glyph& glyph, float pixelSize, float shift) {
    FT_Face font = _faces->Get(glyph.face);
    // A shift of 0.25 pixels becomes 16 units. The transform stays on the face, so even a shift of
    // 0 has to be set.
    FT_Vector offset{ToFixed(shift), 0};
    FT_Set_Transform(font, nullptr, &offset);
    // Light hinting sharpens horizontal strokes and leaves advances alone, so layout does not depend on the scale.
    const FT_Int32 hinting = glyph.face == FontFace::Icons ? FT_LOAD_NO_HINTING : FT_LOAD_TARGET_LIGHT;
    if (FT_Set_Char_Size(font, 0, ToFixed(pixelSize), 0, 0) != 0 ||
        FT_Load_Glyph(font, glyph.index, FT_LOAD_RENDER | FT_LOAD_NO_BITMAP | hinting) != 0) {
        return {};
    }
    const FT_Bitmap& source = font->glyph->bitmap;
    GlyphBitmap bitmap{static_cast<int>(source.width),
                       static_cast<int>(source.rows),
                       font->glyph->bitmap_left,
                       font->glyph->bitmap_top,
                       {}};
    for (int row = 0; row < bitmap.height; ++row) {
        // FreeType may pad its rows, so the source steps by pitch while the copy is packed to the
        // width.
        const unsigned char* start = source.buffer + static_cast<std::ptrdiff_t>(row) * source.pitch;
        bitmap.pixels.insert(bitmap.pixels.end(), start, start + bitmap.width);
    }
    return bitmap;
}

} // namespace Qel::Platform
