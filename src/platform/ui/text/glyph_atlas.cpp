/*
 * Packs glyph bitmaps into one image and remembers where each lies. BeginFrame must run before the
 * first Get, since it gives the image its size. On a miss Get rasterises, and Store copies the
 * bitmap to the place that MakeRoom finds. A full image is cleared at the next BeginFrame, so
 * places handed out earlier in the frame stay valid.
 */
#include "platform/ui/text/glyph_atlas.h"

#include <algorithm>

namespace Qel::Platform {
namespace {

constexpr int Width = 2048;
constexpr int FirstHeight = 256;
constexpr int MaxHeight = 4096;
constexpr int SolidSide = 4;
/// Empty texels around each glyph, so that filtering never picks up a neighbour.
constexpr int Border = 1;

} // namespace

void GlyphAtlas::BeginFrame() {
    if (!_needsReset) {
        return;
    }
    _needsReset = false;
    _entries.clear();
    _image.width = Width;
    _image.height = std::max(_image.height, FirstHeight);
    _image.pixels.assign(static_cast<std::size_t>(Width * _image.height), 0);
    // A new revision on every row marks the whole image as changed.
    _image.rowRevisions.assign(static_cast<std::size_t>(_image.height), ++_image.revision);
    _shelfX = _shelfY = _shelfHeight = 0;
    // Must be stored first: inside its border the square covers texels 1 to 4 both ways, which is
    // where SolidTexel points.
    Store({SolidSide, SolidSide, 0, 0, std::vector<std::uint8_t>(SolidSide * SolidSide, 255)});
}

const GlyphAtlas::Entry& GlyphAtlas::Get(const Glyph& glyph, float pixelSize, int phase) {
    // Sizes are counted in halves to keep the key whole. Size 12.5, face 1 and phase 2 give 25 <<
    // 8 | 1 << 4 | 2 in the low half.
    const std::uint64_t key = std::uint64_t{glyph.index} << 32 | static_cast<std::uint64_t>(pixelSize * 2) << 8 |
                              static_cast<std::uint64_t>(glyph.face) << 4 | static_cast<std::uint64_t>(phase);
    const auto [entry, added] = _entries.try_emplace(key);
    if (added) {
        entry->second = Store(_fonts.Rasterize(glyph, pixelSize, static_cast<float>(phase) / Phases));
    }
    return entry->second;
}

GlyphAtlas::Entry GlyphAtlas::Store(const GlyphBitmap& bitmap) {
    const int width = bitmap.width + 2 * Border;
    const int height = bitmap.height + 2 * Border;
    // Blank glyphs take no room. Their empty entry is cached like any other.
    if (bitmap.pixels.empty() || !MakeRoom(width, height)) {
        return {};
    }
    for (int row = 0; row < bitmap.height; ++row) {
        std::copy_n(bitmap.pixels.begin() + row * bitmap.width, bitmap.width,
                    _image.pixels.begin() + (_shelfY + Border + row) * Width + _shelfX + Border);
    }
    const auto point = [](int x, int y) { return Vector2{static_cast<float>(x), static_cast<float>(y)}; };
    // The rectangle includes the border, so the corner moves out by one texel as well: top 9 and
    // height 12 put it at -4 instead of -3.
    const Entry entry{Rect::FromMinMax(point(_shelfX, _shelfY), point(_shelfX + width, _shelfY + height)),
                      point(bitmap.left - Border, bitmap.top + Border - height)};
    _shelfX += width;
    _shelfHeight = std::max(_shelfHeight, height);
    ++_image.revision;
    std::fill_n(_image.rowRevisions.begin() + _shelfY, height, _image.revision);
    return entry;
}

bool GlyphAtlas::MakeRoom(int width, int height) {
    if (_shelfX + width > Width) {
        _shelfX = 0;
        _shelfY += _shelfHeight;
        _shelfHeight = 0;
    }
    if (_shelfY + height > MaxHeight) {
        _needsReset = true;
        return false;
    }
    while (_shelfY + height > _image.height) {
        _image.height *= 2;
    }
    // The width is fixed, so growing appends rows and leaves stored texels in place. New rows get
    // the revision that Store is about to assign.
    _image.pixels.resize(static_cast<std::size_t>(Width * _image.height));
    _image.rowRevisions.resize(static_cast<std::size_t>(_image.height), _image.revision + 1);
    return true;
}

} // namespace Qel::Platform
