#pragma once

#include "platform/math/color.h"
#include "platform/render/render_pass.h"
#include "shared/namespaces.h"

namespace Qel::Lumo::Client {

/// Draws a soft line round the solid things on some layers, also where walls hide them.
class OutlineRendererFeature final : public RenderFeature {
public:
    struct BlurSettings {
        int DownSample = 1; ///< The mask is halved so many times before it is blurred.
        int PassesCount = 2;
    };

    /// The layer that the game outlines.
    static constexpr int Layer = 24;
    /// Of every outline, in every camera.
    static inline Color OutlineColor{1, 0, 1, 1};

    OutlineRendererFeature(LayerMask layerMask, BlurSettings blurSettings,
                           PassStage renderPassEvent = PassStage::AfterPostProcessing);
    void AddPasses(const Camera& camera, std::vector<RenderPass*>& passes) override;

private:
    /// Draws the mask, and blurs it.
    struct MaskPass final : RenderPass {
        /// The mask and its blur read nothing of the picture, so they are drawn before it.
        PassStage Stage() const override { return PassStage::BeforeScene; }
        void Execute(PassContext& context) override;
        /// Its pieces are among the camera's, whose changes are seen without it.
        bool DrawsAsBefore(const PassContext& /*context*/) const override { return true; }

        LayerMask layers;
        BlurSettings blur;
        const RenderTarget* sharp = nullptr;
        const RenderTarget* blurred = nullptr; ///< Null while there is nothing to outline.
        /// The pixels of a picture of that size that the blurred mask may reach, where the outline is painted. The
        /// picture painted over after post-processing may be larger than the one the mask was drawn for.
        glm::ivec4 Rim(PixelSize target) const;

        PixelSize size;     ///< Of the picture the mask was drawn for,
        glm::ivec4 drawn{}; ///< and the pixels of it where it was drawn.
    };

    /// Paints where the blurred mask reaches beyond the sharp one.
    struct OutlinePass final : RenderPass {
        explicit OutlinePass(const MaskPass& mask, PassStage stage) : mask(mask), stage(stage) {}
        PassStage Stage() const override { return stage; }
        void Execute(PassContext& context) override;
        bool DrawsAsBefore(const PassContext& /*context*/) const override { return drawnColor == OutlineColor; }
        const char* PaintsWithTone(const PassContext& context) const override;
        glm::ivec4 SetToneValues(PassContext& context, Shader& tone) override;

        const MaskPass& mask;
        PassStage stage;
        Color drawnColor = OutlineColor;
    };

    MaskPass _maskPass;
    OutlinePass _outlinePass;
};

} // namespace Qel::Lumo::Client
