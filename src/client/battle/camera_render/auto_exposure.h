#pragma once

#include "base/enum_names.h"
#include "base/maybe.h"
#include "platform/math/curve.h"
#include "platform/math/vector.h"
#include "platform/render/render_pass.h"
#include "platform/scene/ref.h"
#include "platform/scene/scene_component.h"
#include "shared/namespaces.h"

namespace Qel::Lumo::Client {

enum class AutoExposureMode { Off, On };
QEL_ENUM_NAMES(AutoExposureMode, Off, On);

enum class AutoExposureAdaptationMode { Progressive, Instant };
QEL_ENUM_NAMES(AutoExposureAdaptationMode, Progressive, Instant);

/// How the eye adapts to the light of a scene. Of several, the one enabled last holds.
///
/// A picture whose mean luminance is 1/8 has the exposure value (EV) 0, and twice the light is one more. At EV 1 the
/// picture is left as it is; each step above that halves it.
class AutoExposure final : public SceneComponent {
public:
    AutoExposureMode mode = AutoExposureMode::Off;
    float evMin = 0;
    float evMax = 12;
    float evCompensation = 0;         ///< Added to the measured value,
    Curve compensationCurveParameter; ///< as is this, by where that value lies from `evMin` (0) to `evMax` (1).
    AutoExposureAdaptationMode adaptationMode = AutoExposureAdaptationMode::Progressive;
    float darkToLightSpeed = 3;
    float lightToDarkSpeed = 1;
    /// The part of the screen that is metered, in fractions of it, and how sharply the rest counts less.
    float falloffPower = 2;
    float areaSizeX = 1;
    float areaSizeY = 1;
    Vector2 areaCenterPos{0.5F, 0.5F};

    void Describe(Fields& fields) override;

private:
    void OnEnabled() override;
    void OnDisabled() override;
};

/// Measures each camera's picture on the graphics card, and scales it by an exposure that follows the measure.
class AutoExposureRenderFeature final : public RenderFeature, private RenderPass {
public:
    void AddPasses(const Camera& camera, std::vector<RenderPass*>& passes) override;

private:
    /// The eye adapts over seconds, so a picture is metered at most this often (seconds); the frames between apply
    /// the last exposure. Each metering is a dozen passes, which a software renderer pays for with its own thread.
    static constexpr float MeteringPeriod = 1.0F / 15;

    /// What a metering was made with.
    struct Settings {
        const AutoExposure* source = nullptr;
        std::array<float, 11> values{};
        Curve compensation;

        bool operator==(const Settings&) const = default;
    };

    /// The exposure of the last metering and of the one before, which take turns.
    struct PerCameraData {
        static constexpr TextureLayout TexDesc{{1, 1}, PixelFormat::Rg32F, false};

        Ref<const Camera> camera;
        std::array<RenderTarget, 2> evTex{RenderTarget(TexDesc), RenderTarget(TexDesc)};
        std::size_t frameIdx = 0;
        /// Since the last metering; none before the first.
        Maybe<float> sinceMetering;
        Settings metered;
        bool meteredLastPicture = false; ///< Or the frames after it drew pictures that were not metered.
        mutable Maybe<bool> settled;     ///< Read from the card once after each metering.
    };

    Settings CurrentSettings() const;

    void Execute(PassContext& context) override;
    /// Once the exposure has settled: the last two meterings agree, and the last of them was of the last picture.
    bool DrawsAsBefore(const PassContext& context) const override;
    /// Down to at most 3 by 3 texels, each a sum of weighted values and the sum of their weights.
    const RenderTarget& Reduce(PassContext& context) const;
    /// The new exposure, adapted from the last one over `deltaTime` seconds.
    const RenderTarget& Adapt(PassContext& context, const RenderTarget& sums, PerCameraData& data, float deltaTime);

    const AutoExposure* _autoExposureParams = nullptr; ///< While a camera is drawn.
    std::list<PerCameraData> _perCameraData;
};

} // namespace Qel::Lumo::Client
