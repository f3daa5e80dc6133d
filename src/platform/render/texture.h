#pragma once

#include <cstdint>
#include <filesystem>
#include <vector>

namespace Qel::Platform {

struct PixelSize {
    int width = 0;
    int height = 0;

    bool operator==(const PixelSize&) const = default;
};

/// A picture in main memory: red, green, blue and alpha bytes, with the bottom row first.
struct Bitmap {
    PixelSize size;
    std::vector<std::uint8_t> bytes;

    /// Throws when the file cannot be written.
    void SavePng(const std::filesystem::path& path) const;
};

enum class PixelFormat { None, R8, Rgba8, R16F, Rg32F, Rgba16F, Depth };

/// What a texture or a render target is like.
struct TextureLayout {
    PixelSize size;
    PixelFormat format = PixelFormat::Rgba8; ///< `None` for a target with only depth.
    bool smooth = true;                      ///< Bilinear filtering in place of the nearest texel.
    bool hasDepth = false;
    int samples = 1;
    bool repeats = false; ///< Tiles, with smaller copies of itself for the distance.

    bool operator==(const TextureLayout&) const = default;
};

/// A picture on the graphics card. Like everything in this folder, it needs the window's context to be alive.
class Texture {
public:
    /// The pixels, if given, are bytes for the 8-bit formats and floats for the others.
    explicit Texture(const TextureLayout& layout, const void* pixels = nullptr);
    ~Texture();
    Texture(const Texture&) = delete;
    Texture& operator=(const Texture&) = delete;

    PixelSize Size() const { return _size; }
    unsigned Name() const { return _name; }
    void Bind(int unit) const;

    /// Replaces whole rows of a texture of one byte a texel, from `firstRow` up.
    void ReplaceRows(int firstRow, int rows, const std::uint8_t* pixels) const;

private:
    PixelSize _size;
    unsigned _kind;
    unsigned _name = 0;
};

} // namespace Qel::Platform
