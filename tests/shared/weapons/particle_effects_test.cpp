/*
 * Checks the picking of one number out of a four-number vector, and the tag that ties a particle
 * to an effect. The tag lives in a channel of the particle's custom data, so the second test also
 * makes sure that the neighbouring numbers stay as they were.
 */
#include <gtest/gtest.h>

#include "base/exceptions.h"
#include "platform/scene/scene_object.h"
#include "platform/support/test_world.h"
#include "shared/weapons/effects/particle_effect.h"

namespace Qel::Lumo::Shared {
namespace {

TEST(VectorChannels, NameOneNumberOfFourAndThrowForAnyOther) {
    using namespace VectorChannelExtensions;
    // Four different numbers, so that a mixed-up channel cannot pass by chance.
    const Vector4 vector{1, 2, 3, 4};
    const struct {
        VectorChannel channel;
        float read;
        Vector4 made;
    } cases[] = {
        {VectorChannel::X, 1, {7, 0, 0, 0}},
        {VectorChannel::Y, 2, {0, 7, 0, 0}},
        {VectorChannel::Z, 3, {0, 0, 7, 0}},
        {VectorChannel::W, 4, {0, 0, 0, 7}},
    };
    for (const auto& [channel, read, made] : cases) {
        EXPECT_EQ(GetChannel(channel, vector), read) << static_cast<int>(channel);
        EXPECT_EQ(GetIdVector(channel, 7), made) << static_cast<int>(channel);
    }
    // Numbers that name no channel, one too high and one negative, must throw and not fall back to
    // some component.
    EXPECT_THROW(GetChannel(static_cast<VectorChannel>(4), vector), ArgumentOutOfRangeException);
    EXPECT_THROW(GetIdVector(static_cast<VectorChannel>(-1), 7), ArgumentOutOfRangeException);
}

// A particle is drawn for one effect: the first that tags it keeps it, in the last number of its second stream.
TEST(ParticleEffects, AParticleKeepsTheEffectThatTaggedItFirst) {
    Qel::Testing::TestWorld scene;
    const auto& controller = scene.world.Create("Tracers").Add<ParticleEffectController>();
    // Starts with zeros, and a zero tag reads as untagged, so an effect needs a tag other than 0.
    Particle particle{};
    particle.custom[0] = {5, 5, 5, 5};
    EXPECT_EQ(controller.TagOf(particle), 0) << "untagged";
    controller.Tag(particle, 12);
    // The particle already carries 12, so 30 has no effect.
    controller.Tag(particle, 30);
    EXPECT_EQ(controller.TagOf(particle), 12);
    EXPECT_EQ(particle.custom[1], Vector4(0, 0, 0, 12));
    EXPECT_EQ(particle.custom[0], Vector4(5, 5, 5, 5)) << "the other stream is the particle system's own";
}

} // namespace
} // namespace Qel::Lumo::Shared
