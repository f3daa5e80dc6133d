#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

namespace Qel::Platform {

/// Vertices, indices or uniforms on the graphics card.
class GpuBuffer {
public:
    explicit GpuBuffer(unsigned kind);
    ~GpuBuffer();
    GpuBuffer(const GpuBuffer&) = delete;
    GpuBuffer& operator=(const GpuBuffer&) = delete;

    unsigned Name() const { return _name; }
    void Bind() const;

    /// Binds it and replaces all that it holds; the same bytes again are not sent again. False if it held them.
    template <class T>
    bool Upload(std::span<const T> items) {
        return UploadBytes(std::as_bytes(items));
    }
    /// The same for what changes whenever it is sent, which keeps no copy to compare the next bytes with.
    template <class T>
    void Replace(std::span<const T> items) {
        ReplaceBytes(std::as_bytes(items));
    }

private:
    bool UploadBytes(std::span<const std::byte> bytes);
    void ReplaceBytes(std::span<const std::byte> bytes);
    void Send(std::span<const std::byte> bytes);

    unsigned _kind;
    unsigned _name = 0;
    std::int64_t _capacity = 0;   ///< Of the storage on the card, of which the bytes sent last are the first.
    std::vector<std::byte> _held; ///< A copy of what the card holds, where it is compared.
};

/// Remembers which buffers feed which inputs of a vertex stage.
class VertexLayout {
public:
    VertexLayout();
    ~VertexLayout();
    VertexLayout(const VertexLayout&) = delete;
    VertexLayout& operator=(const VertexLayout&) = delete;

    void Bind() const;

    /// Feeds an input of the bound layout from the bound vertex buffer. Bytes are read as 0 to 1.
    static void Feed(unsigned location, int count, unsigned type, std::size_t stride, std::size_t offset);

private:
    unsigned _name = 0;
};

/// How what is drawn combines with what the target holds.
enum class Blending { Replace, Premultiplied, Multiply };

/// The fixed-function state of the draws that follow.
struct DrawState {
    Blending blending = Blending::Replace;
    bool testDepth = false;
    bool writeDepth = false;

    void Apply() const;
};

} // namespace Qel::Platform
