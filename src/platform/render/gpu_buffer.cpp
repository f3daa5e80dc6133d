/*
 * Wraps OpenGL buffers, vertex arrays and draw state, and keeps the render tally in step with
 * them. `UploadBytes` and `ReplaceBytes` both end in `Send`, which manages the storage; they
 * differ in whether `_held` keeps a copy for comparison. Everything here, destructors included,
 * needs the GL context to be current.
 */
#include "platform/render/gpu_buffer.h"

#include <algorithm>
#include <cstring>

#include <epoxy/gl.h>

#include "platform/render/render_stats.h"

namespace Qel::Platform {
namespace {

void CountUpload(RenderStats& tally, unsigned kind, std::int64_t bytes) {
    switch (kind) {
    case GL_ELEMENT_ARRAY_BUFFER:
        ++tally.indexUploads;
        tally.indexUploadBytes += bytes;
        break;
    case GL_UNIFORM_BUFFER:
        ++tally.uniformUploads;
        tally.uniformUploadBytes += bytes;
        break;
    default:
        ++tally.vertexUploads;
        tally.vertexUploadBytes += bytes;
        break;
    }
}

} // namespace

GpuBuffer::GpuBuffer(unsigned kind) : _kind(kind) {
    glGenBuffers(1, &_name);
    ++RenderTally().buffers;
}

GpuBuffer::~GpuBuffer() {
    glDeleteBuffers(1, &_name);
    RenderStats& tally = RenderTally();
    --tally.buffers;
    tally.bufferBytes -= _capacity;
}

// An index buffer's binding is stored in the bound vertex array, so binding or uploading one
// changes whichever `VertexLayout` is bound.
void GpuBuffer::Bind() const {
    glBindBuffer(_kind, _name);
}

bool GpuBuffer::UploadBytes(std::span<const std::byte> bytes) {
    Bind();
    // A still scene gives the same pieces and the same UI in every frame.
    if (bytes.size() == _held.size() && !_held.empty() && std::memcmp(bytes.data(), _held.data(), bytes.size()) == 0) {
        return false;
    }
    _held.assign(bytes.begin(), bytes.end());
    Send(bytes);
    return true;
}

void GpuBuffer::ReplaceBytes(std::span<const std::byte> bytes) {
    Bind();
    // An old copy left here would make a later `UploadBytes` of those bytes skip sending, though
    // the card holds others by then.
    _held = {};
    Send(bytes);
}

void GpuBuffer::Send(std::span<const std::byte> bytes) {
    const auto size = static_cast<std::int64_t>(bytes.size());
    RenderStats& tally = RenderTally();
    CountUpload(tally, _kind, size);
    // The storage grows with room to spare and is then written over, so that counts which change from frame to frame
    // do not have the driver make new storage for each.
    if (size > _capacity || _capacity == 0) {
        // With room for 1000 bytes, 1100 make it 1500 and are written below, while 2000 get
        // exactly 2000 and go along with the allocation.
        const std::int64_t capacity = std::max(size, _capacity + _capacity / 2);
        tally.bufferBytes += capacity - _capacity;
        _capacity = capacity;
        glBufferData(_kind, capacity, size == capacity ? bytes.data() : nullptr, GL_DYNAMIC_DRAW);
        if (size == capacity) {
            return;
        }
    }
    glBufferSubData(_kind, 0, size, bytes.data());
}

VertexLayout::VertexLayout() {
    glGenVertexArrays(1, &_name);
}

VertexLayout::~VertexLayout() {
    glDeleteVertexArrays(1, &_name);
}

void VertexLayout::Bind() const {
    glBindVertexArray(_name);
}

void VertexLayout::Feed(unsigned location, int count, unsigned type, std::size_t stride, std::size_t offset) {
    glEnableVertexAttribArray(location);
    // The layout notes the vertex buffer bound at this moment; binding another later does not
    // change this input.
    glVertexAttribPointer(location, count, type, type == GL_UNSIGNED_BYTE, static_cast<GLsizei>(stride),
                          reinterpret_cast<const void*>(offset));
}

void DrawState::Apply() const {
    (blending == Blending::Replace ? glDisable : glEnable)(GL_BLEND);
    if (blending == Blending::Multiply) {
        // The target's colour is multiplied by the source's, 0.8 by 0.5 giving 0.4, and its alpha
        // stays as it was.
        glBlendFuncSeparate(GL_ZERO, GL_SRC_COLOR, GL_ZERO, GL_ONE);
    } else {
        glBlendFunc(GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    }
    (testDepth ? glEnable : glDisable)(GL_DEPTH_TEST);
    glDepthFunc(GL_LEQUAL);
    // OpenGL writes no depth while the depth test is off, so `writeDepth` has an effect only
    // together with `testDepth`.
    glDepthMask(writeDepth);
    glDisable(GL_CULL_FACE);
}

} // namespace Qel::Platform
