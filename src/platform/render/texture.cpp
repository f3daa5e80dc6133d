/*
 * Creates, binds and partly rewrites OpenGL textures, and saves bitmaps as PNG files. The
 * constructor looks up the layout's format in a table and uploads through a spare unit, as
 * `ReplaceRows` does, so the units that a shader has filled keep their textures.
 */
#include "platform/render/texture.h"

#include <array>

#include <epoxy/gl.h>
#include <stb_image_write.h>

#include "base/exceptions.h"

namespace Qel::Platform {
namespace {

// `stored` is the format on the card; `channels` and `type` describe the pixels handed over, which
// the driver converts where the two differ.
struct Storage {
    GLenum stored;
    GLenum channels;
    GLenum type;
};

/// In the order of `PixelFormat`.
constexpr std::array<Storage, 7> Storages{{
    {GL_NONE, GL_NONE, GL_NONE},
    {GL_R8, GL_RED, GL_UNSIGNED_BYTE},
    {GL_RGBA8, GL_RGBA, GL_UNSIGNED_BYTE},
    {GL_R16F, GL_RED, GL_FLOAT},
    {GL_RG32F, GL_RG, GL_FLOAT},
    {GL_RGBA16F, GL_RGBA, GL_FLOAT},
    {GL_DEPTH_COMPONENT32F, GL_DEPTH_COMPONENT, GL_FLOAT},
}};

/// A unit that no program samples, so that making a texture never disturbs a draw being set up.
constexpr int SpareUnit = 15;

} // namespace

void Bitmap::SavePng(const std::filesystem::path& path) const {
    constexpr int Channels = 4;
    // The bitmap starts with its bottom row, a PNG with its top one. The setting is global to stb
    // and stays on.
    stbi_flip_vertically_on_write(1);
    if (stbi_write_png(path.c_str(), size.width, size.height, Channels, bytes.data(), size.width * Channels) == 0) {
        throw IOException("Cannot write the picture " + path.string());
    }
}

Texture::Texture(const TextureLayout& layout, const void* pixels)
    : _size(layout.size), _kind(layout.samples > 1 ? GL_TEXTURE_2D_MULTISAMPLE : GL_TEXTURE_2D) {
    const Storage& storage = Storages.at(static_cast<std::size_t>(layout.format));
    glGenTextures(1, &_name);
    Bind(SpareUnit);
    if (layout.samples > 1) {
        glTexImage2DMultisample(_kind, layout.samples, storage.stored, _size.width, _size.height, GL_TRUE);
        // Multisampled textures take no initial pixels and have no filter, wrapping or smaller
        // copies, so the rest does not apply.
        return;
    }
    // Rows are packed without gaps. With OpenGL's default of 4, a row of 5 one-byte texels would
    // be read as 8 bytes.
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexImage2D(_kind, 0, static_cast<GLint>(storage.stored), _size.width, _size.height, 0, storage.channels,
                 storage.type, pixels);
    const GLint filter = layout.smooth ? GL_LINEAR : GL_NEAREST;
    const GLint wrap = layout.repeats ? GL_REPEAT : GL_CLAMP_TO_EDGE;
    // The nearest of the smaller copies: a software renderer would read twice as many texels to blend two.
    glTexParameteri(_kind, GL_TEXTURE_MIN_FILTER, layout.repeats ? GL_LINEAR_MIPMAP_NEAREST : filter);
    glTexParameteri(_kind, GL_TEXTURE_MAG_FILTER, filter);
    glTexParameteri(_kind, GL_TEXTURE_WRAP_S, wrap);
    glTexParameteri(_kind, GL_TEXTURE_WRAP_T, wrap);
    if (layout.repeats) {
        // Comes after the upload, since the smaller copies are made from the pixels present now.
        glGenerateMipmap(_kind);
    }
}

Texture::~Texture() {
    glDeleteTextures(1, &_name);
}

void Texture::Bind(int unit) const {
    glActiveTexture(GL_TEXTURE0 + static_cast<GLenum>(unit));
    glBindTexture(_kind, _name);
}

void Texture::ReplaceRows(int firstRow, int rows, const std::uint8_t* pixels) const {
    Bind(SpareUnit);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexSubImage2D(_kind, 0, 0, firstRow, _size.width, rows, GL_RED, GL_UNSIGNED_BYTE, pixels);
}

} // namespace Qel::Platform
