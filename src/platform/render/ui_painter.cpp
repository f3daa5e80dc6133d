/*
 * Keeps one UI draw list on the graphics card and draws it batch by batch. `Load` takes over the
 * batches, resolves their textures, uploads vertices and indices, and brings an atlas copy up to
 * date; its result tells whether the picture could differ. `Paint` works from that state alone, so
 * it can be repeated, but the textures found by `Load` must still exist then.
 */
#include "platform/render/ui_painter.h"

#include <algorithm>

#include <epoxy/gl.h>

#include "platform/render/render_stats.h"

namespace Qel::Platform {
namespace {

Vector2 Reciprocal(PixelSize size) {
    return {1 / static_cast<float>(size.width), 1 / static_cast<float>(size.height)};
}

/// Brings the copy up to the atlas's revision: the rows changed since the one it holds, or all of it.
void Refresh(auto& copy, const UiAtlasImage& atlas) {
    const PixelSize size{atlas.width, atlas.height};
    // Single rows can be replaced only if the copy came from this same atlas, at this size, and
    // the atlas has a revision for each row. Otherwise everything is uploaded.
    const bool rowsKnown = copy.texture && copy.source == &atlas && copy.texture->Size() == size &&
                           atlas.rowRevisions.size() == static_cast<std::size_t>(atlas.height);
    if (!rowsKnown) {
        copy.texture.emplace(TextureLayout{size, PixelFormat::R8}, atlas.pixels.data());
    } else {
        // Sends one run from the first to the last newer row. With the copy at 4 and rows at 3, 5,
        // 4, 6, 2, `from` is 1 and `to` is 4: three rows go, the unchanged one between them
        // included.
        const auto newer = [&](std::uint64_t revision) { return revision > copy.revision; };
        const auto first = std::ranges::find_if(atlas.rowRevisions, newer);
        if (first != atlas.rowRevisions.end()) {
            const auto last = std::ranges::find_if(atlas.rowRevisions.rbegin(), atlas.rowRevisions.rend(), newer);
            const auto from = static_cast<int>(first - atlas.rowRevisions.begin());
            const auto to = static_cast<int>(atlas.rowRevisions.rend() - last);
            copy.texture->ReplaceRows(from, to - from,
                                      atlas.pixels.data() + static_cast<std::ptrdiff_t>(from) * atlas.width);
        }
    }
    copy.source = &atlas;
    // Each copy has its own revision, so one that sat out several changes catches up on all of
    // them.
    copy.revision = atlas.revision;
}

} // namespace

UiPainter::UiPainter(ShaderLibrary& shaders)
    : _shapes(shaders.Get("ui", "ui", {"SHAPES"})), _coverage(shaders.Get("ui", "ui", {"COVERAGE"})),
      _picture(shaders.Get("ui", "ui")), _vertices(GL_ARRAY_BUFFER), _indices(GL_ELEMENT_ARRAY_BUFFER) {
    _layout.Bind();
    _vertices.Bind();
    VertexLayout::Feed(0, 2, GL_FLOAT, sizeof(UiVertex), offsetof(UiVertex, position));
    VertexLayout::Feed(1, 2, GL_FLOAT, sizeof(UiVertex), offsetof(UiVertex, uv));
    VertexLayout::Feed(2, 4, GL_UNSIGNED_BYTE, sizeof(UiVertex), offsetof(UiVertex, color));
    VertexLayout::Feed(3, 2, GL_FLOAT, sizeof(UiVertex), offsetof(UiVertex, local));
    VertexLayout::Feed(4, 4, GL_FLOAT, sizeof(UiVertex), offsetof(UiVertex, form));
    // Both bytes travel as one attribute of two parts, so they must be neighbours.
    static_assert(offsetof(UiVertex, band) == offsetof(UiVertex, outline) + 1);
    VertexLayout::Feed(5, 2, GL_UNSIGNED_BYTE, sizeof(UiVertex), offsetof(UiVertex, outline));
}

bool UiPainter::Load(const UiDrawList& list, const TextureFinder& findTexture) {
    bool changed = list.batches != _batches;
    if (changed) {
        _batches = list.batches;
    }
    // Nothing is uploaded for an empty list; the change from a filled one is still reported.
    if (_batches.empty()) {
        return changed;
    }
    _textures.resize(_batches.size());
    for (std::size_t i = 0; i < _batches.size(); ++i) {
        const Texture* texture = _batches[i].texture.empty() ? nullptr : findTexture(_batches[i].texture);
        // Compared before it is overwritten, so a texture that appeared, vanished or was replaced
        // counts as a change even if the batches are equal.
        changed = changed || texture != _textures[i];
        _textures[i] = texture;
    }
    _verticesLoaded = list.vertices.size();
    _layout.Bind();
    // The upload stands left of `||` so that it runs even when a change is already known.
    changed = _vertices.Upload<UiVertex>(list.vertices) || changed;
    changed = _indices.Upload<std::uint32_t>(list.indices) || changed;
    if (const UiAtlasImage* atlas = list.atlas; atlas != nullptr) {
        const AtlasCopy& shown = _atlases[_atlasShown];
        if (shown.source != atlas || shown.revision != atlas->revision || !shown.texture) {
            // Switches between 0 and 1, so the new rows go to the copy not drawn from last.
            _atlasShown = 1 - _atlasShown;
            Refresh(_atlases[_atlasShown], *atlas);
            changed = true;
        }
    }
    return changed;
}

void UiPainter::Paint(const RenderTarget& target) {
    if (_batches.empty()) {
        return;
    }
    _layout.Bind();
    target.Bind();
    DrawState{.blending = Blending::Premultiplied}.Apply();
    glEnable(GL_SCISSOR_TEST);
    // Clip space is 2 wide, so on a target of 800 pixels each one is 0.0025.
    const Vector2 toClip = Reciprocal(target.Size()) * 2;
    RenderStats& tally = RenderTally();
    tally.vertices += static_cast<std::int64_t>(_verticesLoaded);
    for (std::size_t i = 0; i < _batches.size(); ++i) {
        const UiBatch& batch = _batches[i];
        if (batch.shapes) {
            _shapes.Set("scales", {toClip.x, toClip.y, 0, 0});
        } else {
            const bool fromAtlas = batch.texture.empty();
            // A batch without a texture name needs an atlas loaded before; `value()` throws if
            // there is none.
            const Texture* texture = fromAtlas ? &_atlases[_atlasShown].texture.value() : _textures[i];
            if (texture == nullptr) {
                continue;
            }
            // Atlas coordinates are in texels: 128 in an atlas 512 wide becomes 0.25. Those of
            // pictures pass unscaled.
            const Vector2 toUv = fromAtlas ? Reciprocal(texture->Size()) : Vector2::One;
            (fromAtlas ? _coverage : _picture)
                .Set("source", *texture)
                .Set("scales", {toClip.x, toClip.y, toUv.x, toUv.y});
        }
        // OpenGL rejects a negative width or height and would keep the previous batch's rectangle;
        // zero draws nothing.
        glScissor(batch.clip.x, batch.clip.y, std::max(batch.clip.z, 0), std::max(batch.clip.w, 0));
        // The offset into the index buffer is in bytes: a first index of 6 gives 24.
        glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(batch.indexCount), GL_UNSIGNED_INT,
                       reinterpret_cast<const void*>(batch.firstIndex * sizeof(std::uint32_t)));
        ++tally.drawCalls;
        tally.triangles += batch.indexCount / 3;
    }
    // Left on, the last batch's rectangle would cut later draws and clears as well.
    glDisable(GL_SCISSOR_TEST);
}

} // namespace Qel::Platform
