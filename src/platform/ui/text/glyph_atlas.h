#pragma once

#include <cstdint>
#include <unordered_map>

#include "platform/math/geometry.h"
#include "platform/ui/draw_list.h"
#include "platform/ui/text/font_library.h"

namespace Qel::Platform {

/// Glyphs rasterised at the sizes they are shown at, packed on shelves. The image grows until it reaches its limit;
/// then glyphs that do not fit are left out of that frame and the next frame starts afresh.
class GlyphAtlas {
public:
    /// A texel that is fully covered, for drawing plain shapes in the same batch as text.
    static constexpr Vector2 SolidTexel{2, 2};
    /// The horizontal positions within a pixel that a glyph can be rasterised at.
    static constexpr int Phases = 4;

    struct Entry {
        Rect texels;    ///< y counts rows from the top
        Vector2 corner; ///< the bottom left corner relative to the pen, in pixels
    };

    explicit GlyphAtlas(FontLibrary& fonts) : _fonts(fonts) {}

    void BeginFrame();
    /// `pixelSize` is a multiple of a half.
    const Entry& Get(const Glyph& glyph, float pixelSize, int phase);
    const UiAtlasImage& Image() const { return _image; }

private:
    Entry Store(const GlyphBitmap& bitmap);
    bool MakeRoom(int width, int height);

    FontLibrary& _fonts;
    UiAtlasImage _image;
    std::unordered_map<std::uint64_t, Entry> _entries;
    int _shelfX = 0;
    int _shelfY = 0;
    int _shelfHeight = 0;
    bool _needsReset = true;
};

} // namespace Qel::Platform
