/*
 * Checks how the settings for one client are chosen from a JSON document by platform and version,
 * and when a client is refused instead. The first platform entry that fits is laid over the
 * top-level values; if the platform has entries but none fits, the player gets a dialog with a
 * title, a message and a link.
 */
#include <gtest/gtest.h>

#include "base/fields.h"
#include "client/app/settings/environment_settings.h"

namespace Qel::Lumo::Client {
namespace {

TEST(EnvironmentSettingsRules, TheFirstEntryThatFitsPlatformAndVersionHolds) {
    const auto settings = FromJson<EnvironmentSettings>(R"({
        "metaGatewayHost": "usual", "metaGatewayPort": 1, "disableSquads": true, "clientVersionRegex": "never",
        "platforms": [
            {"platform": "PC", "clientVersionRegex": "^2\\.", "metaGatewayHost": "review", "enabledFeatures": ["Shop", "ads"], "disabledFeature": ["ADS"]},
            {"platform": "pc", "clientVersionRegex": "^[12]\\.", "metaGatewayPort": 2, "title": "too_old", "link": "store"}]})");

    // Version 2.0.5 fits both entries, and the first wins. Its missing port comes from the top
    // level, so 1, and not from the second entry, which has 2.
    const CurrentClientEnvironmentSettings review(settings, "pc", "2.0.5");
    EXPECT_EQ(review.MetaGatewayHost, "review");
    EXPECT_EQ(review.MetaGatewayPort, 1);
    EXPECT_TRUE(review.IsFeatureEnabled("shop"));
    // The feature is both enabled and disabled, in different case; disabling wins.
    EXPECT_FALSE(review.IsFeatureEnabled("ads"));
    EXPECT_TRUE(review.IsFeatureDisabled("squads"));
    EXPECT_EQ(CurrentClientEnvironmentSettings(settings, "pc", "1.0.0").MetaGatewayPort, 2);

    EXPECT_FALSE(CheckVersionDialogOptions::For(settings, "pc", "1.0.0"));
    // No entry names this platform, so it is let through, and the top-level pattern "never" is not
    // applied.
    EXPECT_FALSE(CheckVersionDialogOptions::For(settings, "ios", "0.9.0"));
    // Neither pattern fits 0.9.0, yet the title and link are those of the second entry. It has no
    // message, so the default one is used.
    const auto refusal = CheckVersionDialogOptions::For(settings, "pc", "0.9.0");
    ASSERT_TRUE(refusal);
    EXPECT_EQ(refusal->title, "too_old");
    EXPECT_EQ(refusal->message, "client_incompatible_message");
    EXPECT_EQ(refusal->link, "store");
}

TEST(EnvironmentSettingsRules, WithoutEntriesOnePatternHoldsForAll) {
    const auto settings = FromJson<EnvironmentSettings>(
        R"({"clientVersionRegex": "^1\\.", "downloadLinks": {"windows": "pc-store", "ios": "phone-store"}})");
    EXPECT_FALSE(CheckVersionDialogOptions::For(settings, "pc", "1.2.3"));
    // The platform "pc" finds its link under the key "windows".
    EXPECT_EQ(CheckVersionDialogOptions::For(settings, "pc", "0.2.3")->link, "pc-store");
    EXPECT_EQ(CheckVersionDialogOptions::For(settings, "android", "0.2.3")->link, "");
}

} // namespace
} // namespace Qel::Lumo::Client
