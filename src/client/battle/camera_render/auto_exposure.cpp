/*
 * Scales each camera's picture by an exposure measured from that picture. Components that are
 * enabled line up in a list kept by their world, and `AddPasses` takes the last of them as the
 * settings for the drawing that follows. `Execute` then either meters, by `Reduce` and `Adapt`, or
 * reuses the last result, and in both cases multiplies the picture by it. Each camera has two
 * one-texel targets that swap roles at every metering, so the new exposure can be computed from
 * the previous one. `DrawsAsBefore` compares those two to tell whether the result has stopped
 * changing.
 */
#include "client/battle/camera_render/auto_exposure.h"

#include "base/fields.h"
#include "platform/graphics/camera.h"
#include "platform/scene/scene_world.h"

namespace Qel::Lumo::Client {
namespace {

// Kept in the order of enabling, so the back is the one in force. The pointers do not own their
// components: `OnDisabled` has to take each one out before it goes.
struct RunningExposures {
    std::vector<const AutoExposure*> list;
};

PixelSize Halved(PixelSize size) {
    // Rounds up, so a side never reaches 0: 135 becomes 68, and 1 stays 1.
    return {(size.width + 1) / 2, (size.height + 1) / 2};
}

bool IsLarge(PixelSize size) {
    constexpr int SmallestSideToShrink = 120;
    return std::min(size.width, size.height) >= SmallestSideToShrink;
}

Texture Bake(const Curve& curve) {
    constexpr int Samples = 32;
    std::array<float, Samples> values{};
    for (int i = 0; i < Samples; ++i) {
        // Samples at texel centres, from 0.5/32 to 31.5/32, where a texture lookup returns a texel
        // unmixed with its neighbours.
        values.at(i) = curve.Evaluate((static_cast<float>(i) + 0.5F) / Samples);
    }
    return Texture({{Samples, 1}, PixelFormat::R16F}, values.data());
}

} // namespace

void AutoExposure::Describe(Fields& fields) {
    fields("mode", mode);
    fields("evMin", evMin);
    fields("evMax", evMax);
    fields("evCompensation", evCompensation);
    fields("compensationCurveParameter", compensationCurveParameter);
    fields("adaptationMode", adaptationMode);
    fields("darkToLightSpeed", darkToLightSpeed);
    fields("lightToDarkSpeed", lightToDarkSpeed);
    fields("falloffPower", falloffPower);
    fields("areaSizeX", areaSizeX);
    fields("areaSizeY", areaSizeY);
    fields("areaCenterPos", areaCenterPos);
}

void AutoExposure::OnEnabled() {
    World().Get<RunningExposures>().list.push_back(this);
}

void AutoExposure::OnDisabled() {
    // If this was the one in force, the one enabled before it takes over again.
    std::erase(World().Get<RunningExposures>().list, this);
}

void AutoExposureRenderFeature::AddPasses(const Camera& camera, std::vector<RenderPass*>& passes) {
    // Drops the targets of cameras that no longer exist; nothing else shortens the list.
    _perCameraData.remove_if([](const PerCameraData& data) { return !data.camera; });
    const auto& running = camera.World().Get<RunningExposures>().list;
    // Only the last component is asked. If it is off, no exposure is applied, even when an earlier
    // one is on.
    if (!running.empty() && running.back()->mode != AutoExposureMode::Off) {
        // `CurrentSettings`, `Reduce` and `Adapt` dereference this without a check, so it has to
        // be set before the pass runs.
        _autoExposureParams = running.back();
        passes.push_back(this);
    }
}

void AutoExposureRenderFeature::Execute(PassContext& context) {
    const Camera& camera = context.CurrentCamera();
    auto data =
        std::ranges::find(_perCameraData, &camera, [](const PerCameraData& known) { return known.camera.Get(); });
    if (data == _perCameraData.end()) {
        // A new entry has no `sinceMetering`, which makes the condition below meter at once.
        data = _perCameraData.emplace(data);
        data->camera = camera;
    }
    const float delta = camera.World().Time().delta;
    // `frameIdx` names the target to be written next, so the other one holds the latest exposure.
    const RenderTarget* exposure = &data->evTex.at(1 - data->frameIdx);
    constexpr float Slack = 1e-4F; // so that four frames of a sixtieth make a period despite rounding
    // At 60 frames a second the sums after a metering are 1/60, 2/60, 3/60 and 4/60 s; the fourth
    // reaches the period. At 10 frames a second each frame meters.
    if (!data->sinceMetering || *data->sinceMetering + delta >= MeteringPeriod - Slack) {
        // Hands over the whole time since the last metering, not just this frame's: 4/60 s in the
        // example above. `sinceMetering` is reset only afterwards, because `Adapt` reads it to
        // recognise the first metering.
        exposure = &Adapt(context, Reduce(context), *data, data->sinceMetering.GetOrElse(0) + delta);
        data->sinceMetering = 0.0F;
        data->meteredLastPicture = true;
    } else {
        data->sinceMetering = *data->sinceMetering + delta;
        data->meteredLastPicture = false;
    }
    const RenderTarget& applied = *exposure;
    context.DrawScreen(context.Shaders().ForScreen("exposure_apply").Set("_ExposureCoeff", applied.ColorTexture()),
                       context.Picture(), Blending::Multiply);
}

bool AutoExposureRenderFeature::DrawsAsBefore(const PassContext& context) const {
    constexpr float SettledEv = 1e-3F;
    const auto data = std::ranges::find(_perCameraData, &context.CurrentCamera(),
                                        [](const PerCameraData& known) { return known.camera.Get(); });
    // The settings include the component's address, so a switch to another component with equal
    // values also counts as a change.
    if (data == _perCameraData.end() || !data->meteredLastPicture || data->metered != CurrentSettings()) {
        return false;
    }
    if (!data->settled) {
        const Vector4 last = data->evTex.at(1 - data->frameIdx).ReadPixel(0, 0);
        const Vector4 before = data->evTex.at(data->frameIdx).ReadPixel(0, 0);
        // The first channel is compared by absolute difference, the second relative to the larger
        // magnitude: near 0.5 it may differ by 0.0005. The second test needs `<=`, since two zeros
        // give a tolerance of zero.
        data->settled = std::abs(last.x - before.x) < SettledEv &&
                        std::abs(last.y - before.y) <= SettledEv * std::max(std::abs(last.y), std::abs(before.y));
    }
    return *data->settled;
}

// A snapshot for `DrawsAsBefore` to compare. A new setting that affects the exposure has to be
// added here, and the array of 11 enlarged, or a change to it would go unnoticed once the exposure
// has settled.
AutoExposureRenderFeature::Settings AutoExposureRenderFeature::CurrentSettings() const {
    const AutoExposure& params = *_autoExposureParams;
    return {&params,
            {params.evMin, params.evMax, params.evCompensation, static_cast<float>(params.adaptationMode),
             params.darkToLightSpeed, params.lightToDarkSpeed, params.falloffPower, params.areaSizeX, params.areaSizeY,
             params.areaCenterPos.x, params.areaCenterPos.y},
            params.compensationCurveParameter};
}

const RenderTarget& AutoExposureRenderFeature::Reduce(PassContext& context) const {
    const RenderTarget* level = &context.Picture();
    const auto shrink = [&](Shader& shader, const std::string& name, const TextureLayout& layout) {
        // The input is bound before `level` moves on to the output, which chains the passes: each
        // one reads what the one before it drew.
        shader.Set("_InputTex", level->ColorTexture());
        level = &context.Temporary(name, layout);
        context.DrawScreen(shader, *level, Blending::Replace);
    };
    const auto program = [&](const std::string& step) -> Shader& {
        return context.Shaders().ForScreen("exposure_reduce", {step});
    };

    PixelSize size = level->Size();
    int number = 0;
    // Runs at least once, so that a small picture is also turned into a single-channel one, at its
    // own size. A picture of 1920 by 1080 takes two passes: 480 by 270, then 120 by 68.
    do {
        for (int i = 0; i < 2 && IsLarge(size); ++i) {
            size = Halved(size);
        }
        // Both are asked for, so that a small camera compiles what a large one needs.
        const std::array steps{&program("INITIAL_DOWNSAMPLE"), &program("DOWNSAMPLE")};
        shrink(*steps.at(number > 0), Format("_LuminanceTex_{0}", number), {size, PixelFormat::R16F});
        ++number;
    } while (IsLarge(size));

    const AutoExposure& params = *_autoExposureParams;
    Shader& weigh = program("EVALUATE_IMPORTANCE").Set("falloffPower", std::max(params.falloffPower, 0.0F));
    weigh.Set("importanceAreaParams",
              {params.areaCenterPos.x, params.areaCenterPos.y, 1 / params.areaSizeX, 1 / params.areaSizeY});
    number = 0;
    // The first pass weighs and the later ones add up. From 120 by 68 the sizes are 60 by 34, 30
    // by 17, 15 by 9, 8 by 5, 4 by 3 and 2 by 2, where the loop ends.
    do {
        size = Halved(size);
        shrink(number == 0 ? weigh : program("SUM_REDUCE"), Format("_WeightedLumTex_{0}", number),
               {size, PixelFormat::Rg32F, false});
        ++number;
    } while (std::max(size.width, size.height) > 3);
    return *level;
}

const RenderTarget& AutoExposureRenderFeature::Adapt(PassContext& context, const RenderTarget& sums,
                                                     PerCameraData& data, float deltaTime) {
    const bool isFirstFrame = !data.sinceMetering;
    data.metered = CurrentSettings();
    data.settled = {};
    const RenderTarget& current = data.evTex.at(data.frameIdx);
    // After the swap `current` is still the older target, about to be overwritten, while
    // `frameIdx` names the latest exposure, bound below as `_PrevEV`. A pass must not read the
    // texture it draws to, hence two targets.
    data.frameIdx = 1 - data.frameIdx;

    const AutoExposure& params = *_autoExposureParams;
    // Baked again at each metering, so an edited curve takes effect at the next one.
    const Texture compensation = Bake(params.compensationCurveParameter);
    Shader& shader = context.Shaders().ForScreen("exposure_adapt");
    shader.Set("_InputTex", sums.ColorTexture())
        .Set("_PrevEV", data.evTex.at(data.frameIdx).ColorTexture())
        .Set("_ExposureCompensationCurve", compensation)
        .Set("evMin", params.evMin)
        .Set("evMax", params.evMax)
        .Set("evCompensation", params.evCompensation)
        .Set("adaptationMode", static_cast<int>(params.adaptationMode))
        .Set("darkToLightInterp", params.darkToLightSpeed)
        .Set("lightToDarkInterp", params.lightToDarkSpeed)
        .Set("deltaTime", deltaTime)
        .Set("isFirstFrame", isFirstFrame ? 1 : 0);
    context.DrawScreen(shader, current, Blending::Replace);
    return current;
}

} // namespace Qel::Lumo::Client
