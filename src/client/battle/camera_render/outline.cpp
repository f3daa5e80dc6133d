/*
 * Draws a soft outline around the objects on chosen layers in two passes that run in a fixed
 * order. The mask pass draws those objects into a one-channel texture and blurs it at reduced
 * size; the outline pass then lays the colour over the picture from the sharp and the blurred
 * mask. The two share the mask pass's `sharp` and `blurred` pointers, and a null `blurred` tells
 * the second pass to draw nothing.
 */
#include "client/battle/camera_render/outline.h"

namespace Qel::Lumo::Client {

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
    const PixelSize size = context.Picture().Size();
    sharp = &context.Temporary("_OutlineMask", {.size = size, .format = PixelFormat::R8, .hasDepth = true});
    // Cleared on each run, so that a target of an earlier frame is not used when `DrawLayers`
    // returns false.
    blurred = nullptr;
    if (!context.DrawLayers(layers, context.Shaders().Get("piece", "outline_mask", {"DEPTH_ONLY"}), *sharp)) {
        return;
    }

    // With `DownSample` 2, 1920x1080 becomes 480x270. The floor of 1 keeps a tiny picture from
    // giving an empty texture and a division by zero below.
    const PixelSize reduced{std::max(size.width >> blur.DownSample, 1), std::max(size.height >> blur.DownSample, 1)};
    blurShader.Set("texel", {1 / static_cast<float>(reduced.width), 1 / static_cast<float>(reduced.height)});
    blurred = sharp;
    for (int pass = 0; pass < std::max(blur.PassesCount, 1); ++pass) {
        blurShader.Set("source", blurred->ColorTexture());
        // Two textures take turns, because a pass cannot read the texture it writes. Three passes
        // write 1, 2, 1, and `blurred` ends on the first.
        blurred = &context.Temporary(pass % 2 == 0 ? "_TempOutlineBlurTexture1" : "_TempOutlineBlurTexture2",
                                     {reduced, PixelFormat::R8});
        context.DrawScreen(blurShader, *blurred, Blending::Replace);
    }
}

void OutlineRendererFeature::OutlinePass::Execute(PassContext& context) {
    Shader& shader = context.Shaders().ForScreen("outline");
    drawnColor = OutlineColor;
    if (mask.blurred != nullptr) {
        shader.Set("_OutlineMask", mask.sharp->ColorTexture()).Set("_OutlineBlurredMask", mask.blurred->ColorTexture());
        shader.Set("color", {OutlineColor.r, OutlineColor.g, OutlineColor.b, OutlineColor.a});
        context.DrawScreen(shader, context.Picture(), Blending::Premultiplied);
    }
}

} // namespace Qel::Lumo::Client
