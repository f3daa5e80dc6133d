/*
 * Checks how quality presets turn into the renderer's settings. Presets written as JSON in the
 * test show the effect of single fields, and the battle presets of the content folder are then
 * compared at three levels. Both tests go through the same helper, which applies a preset over the
 * base quality of its index.
 */
#include <gtest/gtest.h>

#include "base/fields.h"
#include "base/files.h"
#include "client/core/settings/game_quality.h"
#include "platform/assets/assets.h"
#include "support/log_guard.h"

namespace Qel::Lumo::Client {
namespace {

// The index supplies the starting values, and the three Apply calls then change that same object,
// so it has to be created first.
RenderQuality Applied(const GameQualityPreset& preset) {
    RenderQuality quality = RenderQuality::Of(preset.qualityIndex);
    preset.ApplyRenderFeatures(quality);
    preset.ApplyVolumeFeatures(quality);
    preset.ApplyAntiAliasing(quality);
    return quality;
}

TEST(QualityPresets, EachFieldReachesTheRenderer) {
    struct Case {
        const char* preset;
        int samples;
        bool smoothing;
        bool occlusion;
        bool bloom;
    };
    // The first row is the baseline that the other High rows vary. Turning off either enableHbao
    // or enableSsao is enough to lose occlusion. Multisampling at High gives 8 samples and leaves
    // smoothing on.
    const Case cases[] = {
        {R"({"qualityIndex": "High"})", 1, true, true, true},
        {R"({"qualityIndex": "High", "antialiasingMode": "None", "enableBloom": false})", 1, false, true, false},
        {R"({"qualityIndex": "High", "antialiasingMode": "Multisampled", "antialiasingQuality": "High"})", 8, true,
         true, true},
        {R"({"qualityIndex": "High", "enableHbao": false})", 1, true, false, true},
        {R"({"qualityIndex": "High", "enableSsao": false})", 1, true, false, true},
        {R"({"qualityIndex": "Low", "enableSsao": true})", 1, true, true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.preset);
        const RenderQuality quality = Applied(FromJson<GameQualityPreset>(c.preset));
        EXPECT_EQ(quality.samples, c.samples);
        EXPECT_EQ(quality.smoothing, c.smoothing);
        EXPECT_EQ(quality.occlusion, c.occlusion);
        EXPECT_EQ(quality.bloom, c.bloom);
    }
}

// A weak machine's battle gives up the costly passes, and what mid and high draw stays as it was.
TEST(QualityPresets, TheLowBattleDrawsLessAndTheOthersKeepTheirPasses) {
    Testing::LogGuard log;
    SceneWorld world;
    ContentTypes types;
    types.Add<GameQualityPreset>("GameQualityPreset");
    // The presets are read from the real content, so changing their values can fail this test. The
    // type is registered before the set is moved in.
    Assets& assets = Assets::Install(world, Files::ContentFolder(), std::move(types));
    const auto battle = [&](int level) {
        return Applied(*QualityPresetLoader::GetQualityPreset(assets, GameQualityLocation::Battle, level));
    };
    const RenderQuality low = battle(GameQualityManager::QualityLow);
    EXPECT_FALSE(low.smoothing || low.bloom || low.occlusion);
    // A reach of 1 is what the mid level keeps, and low must stay below it.
    EXPECT_LT(low.shadowReach, 1);
    const RenderQuality mid = battle(GameQualityManager::QualityMid);
    EXPECT_TRUE(mid.smoothing && mid.bloom);
    EXPECT_EQ(mid.shadowReach, 1);
    const RenderQuality high = battle(GameQualityManager::QualityHigh);
    EXPECT_TRUE(high.bloom);
    // The high level is held to multisampling, more than one sample, and not to smoothing as mid
    // is.
    EXPECT_GT(high.samples, 1);
}

} // namespace
} // namespace Qel::Lumo::Client
