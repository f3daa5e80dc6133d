/*
 * Makes framebuffers with their textures, binds, copies and reads them, and pools scratch ones.
 * Bind compares with the name remembered for the thread and skips the driver call when it matches,
 * so everything here that changes the binding must update that memory too. The window is the
 * target named 0, which owns no GL objects and is not tallied as a render target.
 */
#include "platform/render/render_target.h"

#include <array>

#include <epoxy/gl.h>

#include "base/exceptions.h"
#include "platform/render/render_stats.h"

namespace Qel::Platform {
namespace {

/// In the order of `PixelFormat`.
constexpr std::array<int, 7> PixelBytes{0, 1, 4, 2, 8, 8, 4};

// The first factor is 64 bits wide so that the whole product is: 16384 by 16384 pixels at 8 bytes
// is 2^31, one more than an int holds.
std::int64_t TextureBytes(const TextureLayout& layout, PixelFormat format) {
    return std::int64_t{layout.size.width} * layout.size.height * layout.samples *
           PixelBytes.at(static_cast<std::size_t>(format));
}

// The constructor adds this figure and the destructor subtracts it, so it must depend on the
// layout alone for the tally to return to where it was.
std::int64_t TargetBytes(const TextureLayout& layout) {
    return TextureBytes(layout, layout.format) + (layout.hasDepth ? TextureBytes(layout, PixelFormat::Depth) : 0);
}

} // namespace

RenderTarget::RenderTarget(const TextureLayout& layout) : _layout(layout) {
    glGenFramebuffers(1, &_name);
    glBindFramebuffer(GL_FRAMEBUFFER, _name);
    if (layout.format == PixelFormat::None) {
        glDrawBuffer(GL_NONE);
        glReadBuffer(GL_NONE);
    } else {
        glFramebufferTexture(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, _color.emplace(layout).Name(), 0);
    }
    if (layout.hasDepth) {
        TextureLayout depth = layout;
        depth.format = PixelFormat::Depth;
        glFramebufferTexture(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, _depth.emplace(depth).Name(), 0);
    }
    if (glCheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE) {
        // No destructor runs for an object whose constructor throws, so the name is deleted here,
        // before anything was tallied. Deleting the bound framebuffer makes GL fall back to 0.
        glDeleteFramebuffers(1, &_name);
        Bound().framebuffer = 0;
        throw InvalidOperationException("The graphics driver refused a render target");
    }
    Bound().framebuffer = _name;
    RenderStats& tally = RenderTally();
    ++tally.renderTargets;
    tally.renderTargetBytes += TargetBytes(layout);
}

RenderTarget::RenderTarget(PixelSize windowSize) : _layout{.size = windowSize} {}

RenderTarget::~RenderTarget() {
    if (_name == 0) {
        return;
    }
    glDeleteFramebuffers(1, &_name);
    // GL may hand the freed name to the next framebuffer; if it were still remembered as bound,
    // Bind would skip a call that is needed.
    if (Bound().framebuffer == _name) {
        Bound().framebuffer = 0;
    }
    RenderStats& tally = RenderTally();
    --tally.renderTargets;
    tally.renderTargetBytes -= TargetBytes(_layout);
}

void RenderTarget::Bind() const {
    if (Bound().framebuffer != _name) {
        glBindFramebuffer(GL_FRAMEBUFFER, _name);
        Bound().framebuffer = _name;
        ++RenderTally().targetChanges;
    }
    // Set even when the bind was skipped, because the viewport is not remembered and window
    // targets of different sizes share the name 0.
    glViewport(0, 0, Size().width, Size().height);
}

void RenderTarget::Clear(Vector4 color) const {
    Bind();
    // glClear obeys the depth mask: left off by an earlier draw, it would keep the old depth.
    glDepthMask(GL_TRUE);
    glClearColor(color.x, color.y, color.z, color.w);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
}

void RenderTarget::ResolveInto(const RenderTarget& destination) const {
    glBindFramebuffer(GL_READ_FRAMEBUFFER, _name);
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, destination._name);
    const auto [width, height] = Size();
    const GLbitfield depth = _depth && destination._depth ? GL_DEPTH_BUFFER_BIT : 0;
    // GL accepts only GL_NEAREST when depth is among the buffers copied.
    glBlitFramebuffer(0, 0, width, height, 0, 0, width, height, GL_COLOR_BUFFER_BIT | depth, GL_NEAREST);
    // Reading and drawing now have targets of their own; the next bind sets both again.
    Bound().framebuffer = UnknownName;
    ++RenderTally().targetChanges;
}

void RenderTarget::CopyDepthInto(const RenderTarget& destination, glm::ivec2 from) const {
    const auto [width, height] = destination.Size();
    // From a source 100 wide to a destination 40 wide, from.x may be at most 60.
    if (from.x < 0 || from.y < 0 || from.x + width > Size().width || from.y + height > Size().height) {
        throw ArgumentOutOfRangeException("The depth to copy lies beyond the render target");
    }
    glBindFramebuffer(GL_READ_FRAMEBUFFER, _name);
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, destination._name);
    glDepthMask(GL_TRUE);
    glBlitFramebuffer(from.x, from.y, from.x + width, from.y + height, 0, 0, width, height, GL_DEPTH_BUFFER_BIT,
                      GL_NEAREST);
    Bound().framebuffer = UnknownName;
    ++RenderTally().targetChanges;
}

Bitmap RenderTarget::Read() const {
    const auto [width, height] = Size();
    Bitmap bitmap{Size(),
                  std::vector<std::uint8_t>(static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 4)};
    Bind();
    // Rows arrive bottom first. Four bytes a pixel fit the default pack alignment of 4, so no
    // padding falls between them.
    glReadPixels(0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, bitmap.bytes.data());
    return bitmap;
}

Vector4 RenderTarget::ReadPixel(int x, int y) const {
    Vector4 pixel;
    Bind();
    glReadPixels(x, y, 1, 1, GL_RGBA, GL_FLOAT, &pixel);
    return pixel;
}

const RenderTarget& RenderTargetPool::Get(const std::string& name, const TextureLayout& layout) {
    for (auto [at, end] = _entries.equal_range(name); at != end; ++at) {
        if (at->second.target->Layout() == layout) {
            at->second.idleFrames = 0;
            return *at->second.target;
        }
    }
    // The entry owns its target through a pointer, so references handed out earlier hold while the
    // map grows.
    return *_entries.emplace(name, Entry{std::make_unique<RenderTarget>(layout)})->second.target;
}

void RenderTargetPool::EndFrame() {
    // Short, because dragging the edge of the window asks for a new size in every frame.
    constexpr int MaxIdleFrames = 3;
    for (auto& [name, entry] : _entries) {
        ++entry.idleFrames;
    }
    // A target used in this frame leaves it with a count of 1, so it is freed at the end of the
    // third frame in a row without use.
    std::erase_if(_entries, [](const auto& item) { return item.second.idleFrames > MaxIdleFrames; });
}

} // namespace Qel::Platform
