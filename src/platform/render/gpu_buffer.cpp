#include "platform/render/gpu_buffer.h"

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
    tally.bufferBytes -= static_cast<std::int64_t>(_held.size());
}

void GpuBuffer::Bind() const {
    glBindBuffer(_kind, _name);
}

bool GpuBuffer::UploadBytes(std::span<const std::byte> bytes) {
    Bind();
    // A still scene gives the same pieces and the same UI in every frame.
    if (bytes.size() == _held.size() && !_held.empty() && std::memcmp(bytes.data(), _held.data(), bytes.size()) == 0) {
        return false;
    }
    const auto size = static_cast<std::int64_t>(bytes.size());
    RenderStats& tally = RenderTally();
    CountUpload(tally, _kind, size);
    tally.bufferBytes += size - static_cast<std::int64_t>(_held.size());
    _held.assign(bytes.begin(), bytes.end());
    glBufferData(_kind, size, bytes.data(), GL_DYNAMIC_DRAW);
    return true;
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
    glVertexAttribPointer(location, count, type, type == GL_UNSIGNED_BYTE, static_cast<GLsizei>(stride),
                          reinterpret_cast<const void*>(offset));
}

void DrawState::Apply() const {
    (blending == Blending::Replace ? glDisable : glEnable)(GL_BLEND);
    if (blending == Blending::Multiply) {
        glBlendFuncSeparate(GL_ZERO, GL_SRC_COLOR, GL_ZERO, GL_ONE);
    } else {
        glBlendFunc(GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    }
    (testDepth ? glEnable : glDisable)(GL_DEPTH_TEST);
    glDepthFunc(GL_LEQUAL);
    glDepthMask(writeDepth);
    glDisable(GL_CULL_FACE);
}

} // namespace Qel::Platform
