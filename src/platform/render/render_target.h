#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>

#include <glm/vec2.hpp>

#include "platform/math/vector.h"
#include "platform/render/texture.h"

namespace Qel::Platform {

/// Somewhere to draw: textures of its own, or the window.
class RenderTarget {
public:
    explicit RenderTarget(const TextureLayout& layout);
    /// The window's own picture, which has no textures.
    explicit RenderTarget(PixelSize windowSize);
    ~RenderTarget();
    RenderTarget(const RenderTarget&) = delete;
    RenderTarget& operator=(const RenderTarget&) = delete;

    const TextureLayout& Layout() const { return _layout; }
    PixelSize Size() const { return _layout.size; }
    bool IsWindow() const { return _name == 0; }
    const Texture& ColorTexture() const { return _color.value(); }
    const Texture& DepthTexture() const { return _depth.value(); }

    /// Makes this the target of the draws that follow.
    void Bind() const;
    /// Binds it and clears its colour and depth.
    void Clear(Vector4 color = {}) const;
    /// Averages the samples into a target of the same size, with the depth if both have one.
    void ResolveInto(const RenderTarget& destination) const;
    /// Copies the depth of as many pixels as the destination has, from `from` on in this one, which holds them all.
    void CopyDepthInto(const RenderTarget& destination, glm::ivec2 from) const;

    Bitmap Read() const;
    Vector4 ReadPixel(int x, int y) const;

    /// What was last drawn into it, as a fingerprint of its user's making; 0 until a user sets one.
    std::uint64_t Contents() const { return _contents; }
    void SetContents(std::uint64_t contents) const { _contents = contents; }

private:
    TextureLayout _layout;
    unsigned _name = 0;
    mutable std::uint64_t _contents = 0;
    std::optional<Texture> _color;
    std::optional<Texture> _depth;
};

/// Scratch targets by name and layout. One that goes unused for a while is freed.
class RenderTargetPool {
public:
    /// Valid until the end of the frame; its content is whatever its last user left.
    const RenderTarget& Get(const std::string& name, const TextureLayout& layout);
    void EndFrame();

private:
    struct Entry {
        std::unique_ptr<RenderTarget> target;
        int idleFrames = 0;
    };

    std::multimap<std::string, Entry> _entries;
};

} // namespace Qel::Platform
