/*
 * Runs one real battle for each robot and ability in the list below. The robot is dropped in,
 * Space is pressed once, and the test polls until the server has counted the activation, the
 * effect draws more than before and the camera's field of view has moved. It then waits for effect
 * and camera to come back to the values sampled before the press. DropWithAbility has to run
 * first, because it stores the client's ability entity, through which Activations finds the
 * server's count.
 */
#include "client/support/duel.h"
#include "ecs_world/client_context.h"
#include "ecs_world/server_context.h"
#include "platform/graphics/camera.h"
#include "platform/graphics/particle_system.h"
#include "platform/graphics/renderable.h"
#include "platform/input/input.h"
#include "shared/abilities/abilities.h"
#include "shared/abilities/activation_components.h"
#include "shared/camera/camera.h"
#include "shared/entities/core_components.h"
#include "shared/simulation/room.h"
#include "shared/views/view_components.h"
#include "shared/views/view_controller.h"

namespace Qel::Lumo::Client {
namespace {

struct RobotAbility {
    std::string robot;
    std::string weapon;
    /// The part of the robot's view that shows the ability.
    std::string effect;
    std::string sound;
    /// A shield stays up until it is pressed again.
    bool isToggle = false;

    // PrintToStringParamName builds each test's name from this output, so robot names must be
    // unique and hold just letters, digits and underscores.
    friend void PrintTo(const RobotAbility& ability, std::ostream* out) { *out << ability.robot; }
};

/// Each shipped robot with its own ability, pressed once by the player in a real battle.
class EveryAbility : public Duel, public testing::WithParamInterface<RobotAbility> {
protected:
    // Looks up the server's entity by the identity it shares with the client's ability. It gives 0
    // while that entity is missing or has no activation yet, so it can be polled from before the
    // press.
    std::uint32_t Activations() {
        ServerEntity* twin = HostedRoom().World().server().FindEntity(_ability->entityIdentity().value);
        return twin != nullptr && twin->hasActivation() ? twin->activation().activationNumber : 0;
    }

    float FieldOfView() { return CameraComponentHelper::GetCamera(Ecs().client())->lens.fieldOfView; }

    /// How many of the effect's pieces are drawn: meshes that are on, and particle systems that emit.
    int Shown() {
        SceneObject* effect = Robot()->view().Controller->Transform().FindDescendant(GetParam().effect);
        if (effect == nullptr) {
            ADD_FAILURE() << "no " << GetParam().effect;
            return 0;
        }
        int shown = 0;
        for (const Renderable* piece : effect->FindAllInChildren<Renderable>()) {
            const auto* particles = dynamic_cast<const ParticleSystem*>(piece);
            // A piece under a switched-off object doesn't count, even if it is enabled itself.
            // Particle systems go by emission, so one that has stopped emitting counts as gone.
            shown +=
                piece->Object().IsActiveInHierarchy() && (particles ? particles->IsEmitting() : piece->IsEnabled());
        }
        return shown;
    }

    void DropWithAbility() {
        Drop(GetParam().robot, "Weapon1: " + GetParam().weapon);
        _ability = CharacterAbilityIndexCompanion::GetAbility(*Robot(), Ecs().client(), 1);
        // A fatal assertion leaves just this helper, which is why the test wraps the call in
        // ASSERT_NO_FATAL_FAILURE.
        ASSERT_TRUE(_ability);
    }

    Ref<ClientEntity> _ability;
};

INSTANTIATE_TEST_SUITE_P(Shipped, EveryAbility,
                         testing::Values(RobotAbility{"Scout", "Vezavid_Chaingun", "Bubble", "Play_Ability_On", true},
                                         RobotAbility{"Leaper", "Hermits_ARMG", "Jets", "Play_Jump"},
                                         RobotAbility{"Spitter", "Hermits_ARMG", "Bubble", "Play_Ability_On", true},
                                         RobotAbility{"Jumper", "Empyreals_AutoCannon", "Jets", "Play_Jump"},
                                         RobotAbility{"Brawler", "Empyreals_AutoCannon", "Aegis", "Play_Ability_On"},
                                         RobotAbility{"Invisibler", "Empyreals_AutoCannon", "Hull", "Play_Cloak"},
                                         RobotAbility{"Hank", "Hermits_ARMG", "Brace", "Play_Brace"},
                                         RobotAbility{"Hoplite", "Vezavid_HomingStation", "Wind", "Play_Charge"},
                                         RobotAbility{"Daruvi", "Empyreals_AutoCannon", "SelfZone", "Play_Drain"}),
                         testing::PrintToStringParamName());

TEST_P(EveryAbility, APressIsSeenHeardAndFeltThroughTheCamera) {
    ASSERT_NO_FATAL_FAILURE(DropWithAbility());
    const int idle = Shown();
    const float fieldOfView = FieldOfView();
    // Sounds of the drop must not enter the exact count checked at the end.
    heard.clear();

    Press(KeyCode::Space);
    // Peaks are kept over the frames, since effect and camera need not be at their strongest in
    // the same one.
    int shown = 0;
    float widest = 0;
    ASSERT_TRUE(RunUntil(
        [&] {
            shown = std::max(shown, Shown());
            widest = std::max(widest, std::abs(FieldOfView() - fieldOfView));
            return Activations() == 1 && shown > idle && widest > 1;
        },
        2))
        << "activations " << Activations() << ", effect " << idle << " to " << shown << ", view widened by " << widest;
    // The second press takes the shield down. It must count neither as another activation nor as
    // another start sound, as both totals below stay at 1.
    if (GetParam().isToggle) {
        RunFor(1.5F);
        Press(KeyCode::Space);
    }
    ASSERT_TRUE(RunUntil([&] { return Shown() == idle && std::abs(FieldOfView() - fieldOfView) < 0.1F; }, 30))
        << "the ability leaves its effect or the camera behind";
    EXPECT_EQ(Activations(), 1U);
    EXPECT_EQ(heard[GetParam().sound], 1);
}

} // namespace
} // namespace Qel::Lumo::Client
