#include "client/scene/outline.h"

namespace Qel::Lumo::Client {
namespace {

/// An area of a picture's pixels, grown by so many of them on each side and taken to a target of another size.
glm::ivec4 Widened(glm::ivec4 area, int pixels, PixelSize picture, PixelSize target) {
    const auto scaled = [](int at, int from, int to, bool up) {
        const std::int64_t product = std::int64_t{at} * to;
        return static_cast<int>(up ? (product + from - 1) / from : product / from);
    };
    const int left = scaled(std::max(area.x - pixels, 0), picture.width, target.width, false);
    const int bottom = scaled(std::max(area.y - pixels, 0), picture.height, target.height, false);
    const int right = scaled(std::min(area.x + area.z + pixels, picture.width), picture.width, target.width, true);
    const int top = scaled(std::min(area.y + area.w + pixels, picture.height), picture.height, target.height, true);
    return {left, bottom, right - left, top - bottom};
}

} // namespace

OutlineRendererFeature::OutlineRendererFeature(LayerMask layerMask, BlurSettings blurSettings,
                                               PassStage renderPassEvent)
    : _outlinePass(_maskPass, renderPassEvent) {
    _maskPass.layers = layerMask;
    _maskPass.blur = blurSettings;
}

void OutlineRendererFeature::AddPasses(const Camera&, std::vector<RenderPass*>& passes) {
    passes.insert(passes.end(), {&_maskPass, &_outlinePass});
}

// Both passes ask for their programs first, so that those are compiled while the battle loads, not at the first target.
void OutlineRendererFeature::MaskPass::Execute(PassContext& context) {
    Shader& blurShader = context.Shaders().ForScreen("outline_blur");
    size = context.Picture().Size();
    sharp = &context.Temporary("_OutlineMask", {.size = size, .format = PixelFormat::R8});
    blurred = nullptr;
    if (!context.DrawLayers(layers, context.Shaders().Get("piece", "outline_mask", {"DEPTH_ONLY"}), *sharp)) {
        return;
    }

    const PixelSize reduced{std::max(size.width >> blur.DownSample, 1), std::max(size.height >> blur.DownSample, 1)};
    blurShader.Set("texel", {1 / static_cast<float>(reduced.width), 1 / static_cast<float>(reduced.height)});
    // Only the pixels near what is outlined are blurred and painted: a blur spreads the mask by less than two of its
    // texels, and reads the last one's in as wide an area, which is only right within what that one drew.
    const int passes = std::max(blur.PassesCount, 1);
    const int reach = 2 << blur.DownSample;
    drawn = context.DrawnArea();
    const glm::ivec4 blurredArea = Widened(drawn, 3 * passes * reach, size, reduced);
    blurred = sharp;
    for (int pass = 0; pass < passes; ++pass) {
        blurShader.Set("source", blurred->ColorTexture());
        blurred = &context.Temporary(pass % 2 == 0 ? "_TempOutlineBlurTexture1" : "_TempOutlineBlurTexture2",
                                     {reduced, PixelFormat::R8});
        context.DrawScreen(blurShader, *blurred, Blending::Replace, blurredArea);
    }
}

glm::ivec4 OutlineRendererFeature::MaskPass::Rim(PixelSize target) const {
    return Widened(drawn, (std::max(blur.PassesCount, 1) + 1) * (2 << blur.DownSample), size, target);
}

void OutlineRendererFeature::OutlinePass::Execute(PassContext& context) {
    Shader& shader = context.Shaders().ForScreen("outline");
    drawnColor = OutlineColor;
    if (mask.blurred != nullptr) {
        shader.Set("_OutlineMask", mask.sharp->ColorTexture()).Set("_OutlineBlurredMask", mask.blurred->ColorTexture());
        shader.Set("outlineColor", {OutlineColor.r, OutlineColor.g, OutlineColor.b, OutlineColor.a});
        context.DrawScreen(shader, context.Picture(), Blending::Premultiplied, mask.Rim(context.Picture().Size()));
    }
}

// The tone's program paints the rim as the outline's own does, over the same area.
const char* OutlineRendererFeature::OutlinePass::PaintsWithTone(const PassContext& /*context*/) const {
    return mask.blurred != nullptr ? "OUTLINE" : nullptr;
}

glm::ivec4 OutlineRendererFeature::OutlinePass::SetToneValues(PassContext& context, Shader& tone) {
    drawnColor = OutlineColor;
    tone.Set("_OutlineMask", mask.sharp->ColorTexture()).Set("_OutlineBlurredMask", mask.blurred->ColorTexture());
    tone.Set("outlineColor", {OutlineColor.r, OutlineColor.g, OutlineColor.b, OutlineColor.a});
    return mask.Rim(context.Picture().Size());
}

} // namespace Qel::Lumo::Client
