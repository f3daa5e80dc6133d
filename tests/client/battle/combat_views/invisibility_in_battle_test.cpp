/*
 * Checks the cloak both as a rule of the room and as a picture on the client. The first two tests
 * time hits and shots against the phases and tell the endings apart by the deactivation reason.
 * The last one switches invisibility on for an enemy directly and for the player's robot by the
 * ability, then compares their materials. Shots and looks are read from client entities, while the
 * ability's state is read from the room.
 */
#include "base/text.h"
#include "client/support/ability_duel.h"
#include "ecs_world/client_context.h"
#include "ecs_world/contexts.h"
#include "ecs_world/server_context.h"
#include "platform/graphics/material.h"
#include "platform/graphics/mesh.h"
#include "platform/input/input.h"
#include "shared/abilities/abilities.h"
#include "shared/abilities/ability_components.h"
#include "shared/abilities/activation_components.h"
#include "shared/abilities/combat_ability_components.h"
#include "shared/bots/visibility_components.h"
#include "shared/combat/damage_utils.h"
#include "shared/entities/core_components.h"
#include "shared/simulation/room.h"
#include "shared/views/view_components.h"
#include "shared/views/view_controller.h"
#include "shared/weapons/weapon_components.h"

namespace Qel::Lumo::Client {
namespace {

/// The Invisibler of the shipped tables: a second to fade, two more in which nothing breaks the cloak, then five.
class InvisibilityInBattle : public AbilityDuel {
protected:
    static constexpr float FirstPhase = 3;

    void SetUp() override {
        // The dummies get the fade too, to show what an enemy sees.
        Edit("Characters/leaper.yaml", [](const std::string& text) {
            // The part is inserted as the first entry of the component list, so the existing
            // entries stay as they are.
            return Text::Replace(
                text, "\ncomponents:\n",
                "\ncomponents:\n  - InvisibilityEffectControllerPart: {root: \"@\", changeSpeed: 1}\n");
        });
        DropWithAbility("Invisibler", "Weapon1: Empyreals_AutoCannon");
    }

    // The ability's weapon is found among the robot's children by its activation component. A
    // weapon without a shot counter counts as 0 shots, but a robot without such a weapon is an
    // error, so a missing weapon cannot pass for a silent one.
    std::uint32_t ExitShots() {
        for (ClientEntity& child : Ecs().client().GetEntitiesWithParent(Robot()->entityIdentity().value)) {
            if (child.hasActivateByAbility()) {
                return child.hasShotsCount() ? child.shotsCount().value : 0;
            }
        }
        throw std::runtime_error("The robot has no ability weapon");
    }

    /// The first of the robot's pieces, as its view draws it.
    static const Material& Piece(const ClientEntity& robot) {
        return *robot.view().Controller->Transform().FindDescendant("Hull")->Get<Mesh>().SharedMaterial();
    }
    // The name is tested first, so a mesh is asked only of the backdrops and not of every object
    // in the view.
    static int Backdrops(const ClientEntity& robot) {
        int shown = 0;
        for (const SceneObject* part : robot.view().Controller->Transform().Subtree()) {
            shown += part->Name() == "InvisibleBackdrop" && part->Get<Mesh>().IsEnabled();
        }
        return shown;
    }
};

TEST_F(InvisibilityInBattle, TheFirstPhaseHoldsTheGunsAndTheSecondEndsOnAKineticHitButNotOnPoison) {
    Tap();
    ASSERT_TRUE(RunUntil([&] { return InRoom(*ability).isActive(); }, 0.5F));
    // The guns hold once the client knows of the phase, which the room sent with its last frame.
    RunFor(FrameSeconds);
    EXPECT_TRUE(InRoom(*Robot()).isInvisible());
    HoldTrigger();
    RunFor(FirstPhase - 0.5F);
    EXPECT_EQ(FirstWeapon().hasShotsCount() ? FirstWeapon().shotsCount().value : 0, 0U) << "held by the first phase";
    // The trigger must be released before the second phase begins, because a shot there would end
    // the cloak before the hits are tried.
    HoldTrigger(false);
    Hit(InRoom(*Robot()), 10, DamageKind::Kinetic);
    RunFor(0.2F);
    EXPECT_TRUE(InRoom(*ability).isActive()) << "the first phase shrugs hits off";

    // The last hit came at about 2.5 s; with the 0.2 s after it, this leads to about 3.2 s, just
    // past the first phase of 3.
    RunFor(0.5F);
    Hit(InRoom(*Robot()), 10, DamageKind::Poison);
    RunFor(0.2F);
    EXPECT_TRUE(InRoom(*ability).isActive());
    Hit(InRoom(*Robot()), 10, DamageKind::Kinetic);
    RunFor(0.2F);
    EXPECT_FALSE(InRoom(*ability).isActive());
    EXPECT_EQ(InRoom(*ability).lastDeactivationReason().value, DeactivationReason::Interrupted);
    EXPECT_FALSE(InRoom(*Robot()).isInvisible());
}

TEST_F(InvisibilityInBattle, AShotInTheSecondPhaseEndsItAndOtherwiseItLastsAllThreeTimes) {
    Tap();
    RunFor(FirstPhase + 0.2F);
    EXPECT_EQ(ExitShots(), 0U) << "the ability's own weapon keeps quiet while the robot hides";
    HoldTrigger();
    ASSERT_TRUE(RunUntil([&] { return !InRoom(*ability).isActive(); }, 2));
    HoldTrigger(false);
    EXPECT_EQ(InRoom(*ability).lastDeactivationReason().value, DeactivationReason::Manual);
    RunFor(0.5F);
    EXPECT_EQ(ExitShots(), 1U) << "leaving by choice opens with its shot";

    // Waits out the cooldown, so that the next tap starts a second, undisturbed cloak.
    RunFor(31);
    Tap();
    ASSERT_TRUE(InRoom(*ability).isActive());
    // The phases add up to 1 + 2 + 5 = 8 s: still active at 7.8 and over by 8.2.
    RunFor(7.8F);
    EXPECT_TRUE(InRoom(*ability).isActive());
    RunFor(0.4F);
    EXPECT_FALSE(InRoom(*ability).isActive());
    EXPECT_EQ(InRoom(*ability).lastDeactivationReason().value, DeactivationReason::Auto);
    RunFor(0.5F);
    // The counter still holds the one shot of the earlier exit, so 1 here means that nothing was
    // added.
    EXPECT_EQ(ExitShots(), 1U) << "an ending by time fires nothing";
}

TEST_F(InvisibilityInBattle, AnEnemyDissolvesAtItsSpeedWhileTheCloakOfAnAllyTurnsToGlassOverABackdrop) {
    ServerEntity& enemy = AddDummy({0, 0, 30});
    ClientEntity& enemyView = *Ecs().client().FindEntity(enemy.entityIdentity().value);
    EXPECT_NEAR(Piece(enemyView).GetFloat(MaterialProperty::Progress), -1, 1e-4);

    // Set straight on the room's entity, so the client's fade is tested without any ability. The
    // fade covers its whole range in one second while the material value runs from -1 to 1, so
    // half a second gives -1 + 2 * 0.5 = 0.
    enemy.isInvisible(true);
    RunFor(0.5F);
    EXPECT_NEAR(Piece(enemyView).GetFloat(MaterialProperty::Progress), 0, 0.1) << "half way at one a second";
    RunFor(0.7F);
    EXPECT_NEAR(Piece(enemyView).GetFloat(MaterialProperty::Progress), 1, 1e-4);
    EXPECT_EQ(Backdrops(enemyView), 0);
    EXPECT_NE(Piece(enemyView).GetStyle(), Style::Shield) << "an enemy keeps its own look";

    enemy.isInvisible(false);
    RunFor(1.2F);
    EXPECT_NEAR(Piece(enemyView).GetFloat(MaterialProperty::Progress), -1, 1e-4);

    // Kept from before the cloak, to show that the very same style returns afterwards.
    const Style own = Piece(*Robot()).GetStyle();
    Tap();
    RunFor(0.3F);
    EXPECT_GT(Backdrops(*Robot()), 20);
    EXPECT_EQ(Piece(*Robot()).GetStyle(), Style::Shield);
    ASSERT_TRUE(RunUntil([&] { return !InRoom(*ability).isActive(); }, 10));
    RunFor(1);
    EXPECT_EQ(Backdrops(*Robot()), 0);
    EXPECT_EQ(Piece(*Robot()).GetStyle(), own);
}

} // namespace
} // namespace Qel::Lumo::Client
