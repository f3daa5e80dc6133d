/*
 * Runs battle client systems on hand-filled entity contexts and a staged scene, without a whole
 * battle. A test sets out what a system reads, such as dummies, a bot request or a dead character,
 * then executes it and looks at what it left in the contexts, the debug lines or the scene. Scene
 * components and the console advance through Run instead.
 */
#include "client/app/game_content.h"
#include "client/battle/game/client_bots.h"
#include "client/battle/game/load_map_system.h"
#include "client/battle/game/scene_helpers.h"
#include "client/battle/game/utility_systems.h"
#include "client/battle/movement_views/character_view_controller.h"
#include "client/support/gui_stage.h"
#include "ecs_world/client_context.h"
#include "ecs_world/contexts.h"
#include "ecs_world/debug_context.h"
#include "ecs_world/events_context.h"
#include "ecs_world/server_context.h"
#include "platform/input/input.h"
#include "platform/scene/debug_lines.h"
#include "shared/entities/core_components.h"
#include "shared/netcode/cheat_messages.h"
#include "shared/netcode/network_components.h"
#include "shared/physics/transform_components.h"
#include "shared/players/drop_team_member.h"
#include "shared/players/lifecycle_components.h"
#include "shared/players/player_components.h"
#include "shared/services/time_service.h"
#include "shared/views/debug_drawing.h"

namespace Qel::Lumo::Client {
namespace {

class MapSystems : public GuiStage {
protected:
    MapSystems() : GuiStage(GameContent()) {}

    Contexts contexts;
};

TEST_F(MapSystems, DummiesAreNumberedByTheirPlaces) {
    // The expected ids fit an order by x and then by y, whatever the order of creation: (1, 0, 9)
    // takes 200000 ahead of (1, 2, 0), and (5, 0, 0), made first, comes last with 200002.
    for (const Vector3 place : {Vector3{5, 0, 0}, Vector3{1, 2, 0}, Vector3{1, 0, 9}}) {
        SceneObject& dummy = world.Create("Dummy");
        dummy.SetPosition(place);
        dummy.Add<DummyViewController>();
    }
    contexts.client().SetGame({.id = {}, .gameMode = "tdm", .map = {}});
    LoadMapSystem(contexts, world).Initialize();

    EXPECT_EQ(contexts.client().FindEntity(RukEntityId(200'000))->position().value, Vector3(1, 0, 9));
    EXPECT_EQ(contexts.client().FindEntity(RukEntityId(200'002))->position().value, Vector3(5, 0, 0));
    EXPECT_FALSE(contexts.client().gameEntity()->hasBeaconRushGameSettings());
}

TEST_F(MapSystems, ABotsEmptyWeaponSlotsKeepTheirNumbers) {
    ManagerClientBots(contexts.client())
        .RequestNewBot({{}, "scout", 3, {"gun", "", "rocket"}}, Team::B, {1, 2, 3}, "Bob");
    ClientSpawnBotSystem(contexts).Execute();

    const auto& request =
        *contexts.events().GetGroup(EventsMatcher::Rpc).GetSingleEntity()->rpc().message->As<CheatSpawnBotRequest>();
    // The empty second slot is left out, yet the rocket keeps its place: index 2 of the list goes
    // out as slot 3, counted from 1.
    ASSERT_EQ(request.CharacterWeapon.size(), 2U);
    EXPECT_EQ(request.CharacterWeapon[1].Slot, 3U);
    EXPECT_EQ(contexts.client().Count(), 0);
}

TEST_F(MapSystems, AKillIsReportedOnceItsKillerIsKnown) {
    ClientKillCharacterEventSystem system(contexts);
    ServerEntity& victim = contexts.server().CreateEntity();
    victim.AddEntityIdentity({RukEntityId(9)});
    victim.AddOwnerId({RukActorId(2)});
    victim.AddCharacter({});
    victim.AddDead({});
    system.Execute();
    EXPECT_EQ(contexts.events().Count(), 0);

    victim.ReplaceDead({RukActorId(1)});
    system.Execute();
    // The victim is still dead in this second run, which must not report it again: the check below
    // counts on a single event.
    system.Execute();
    EXPECT_EQ(contexts.events().GetGroup(EventsMatcher::KillEvent).GetSingleEntity()->killEvent().victimActor,
              RukActorId(2));
}

TEST_F(MapSystems, DebugDrawingsLastTheirTime) {
    TimeService time;
    DebugSystem draw(contexts, world.Get<DebugLines>());
    DebugDestroySystem destroy(contexts, time);
    DebugCompanion::DrawDebugLine(contexts, {}, {0, 0.05F, 0}, Color::Red, 1);
    DebugCompanion::DrawDebugLine(contexts, {}, {0, 1, 0}, Color::Red, 1);
    DebugCompanion::DrawDebugCircle(contexts, {}, 2, Color::Red, 0);

    // The frames draw at 0.4, 0.8, 1.2 and 1.6 seconds. The circle's 20 lines show once, as
    // drawing comes before destroying, and the line of length 0.05 adds none. The other line runs
    // out at 1.2, after that frame has drawn it, so only the fourth frame is empty.
    for (const std::size_t lines : {21U, 1U, 1U, 0U}) {
        time.Advance(0.4F);
        draw.Execute();
        destroy.Execute();
        world.Tick(0.4F);
        EXPECT_EQ(world.Get<DebugLines>().Lines().size(), lines);
    }
}

TEST_F(MapSystems, ATimedObjectLeavesItsWreck) {
    const auto wreck = world.CreateTemplate("Wreck");
    SceneObject& crate = world.Create("Crate");
    crate.SetPosition({1, 2, 3});
    crate.Add<DestroyTimer>().timer = 1;
    crate.Add<SpawnOnDestroy>().spawnObjects = {Ref<SceneObject>(*wreck)};
    Run(0.9F);
    EXPECT_EQ(world.FindObject("Wreck(Clone)"), nullptr);
    Run(0.2F);
    EXPECT_EQ(world.FindObject("Crate"), nullptr);
    EXPECT_EQ(world.FindObject("Wreck(Clone)")->Position(), Vector3(1, 2, 3));
}

TEST_F(MapSystems, TheDebugConsoleLogsALine) {
    const auto& console = world.Create("Console").Add<RukDebugConsole>();
    const auto press = [this](KeyCode key, std::string_view text) {
        // The text goes in ahead of its key, so Backspace and Return act on a line that already
        // holds it.
        world.Get<Input>().FeedText(text);
        world.Get<Input>().FeedKey(key, true);
        world.Get<Input>().FeedKey(key, false);
        Run(0.1F);
    };
    Run(1);
    press(KeyCode::BackQuote, "`");
    press(KeyCode::BackQuote, "`");
    EXPECT_TRUE(console.IsShown());
    // Backspace takes off whole characters: "cafés" loses its s, then the é, which is two bytes in
    // UTF-8, and "e!" completes "cafe!". Taking off single bytes would leave half an é behind.
    press(KeyCode::Backspace, "cafés");
    press(KeyCode::Backspace, "");
    press(KeyCode::Return, "e!");
    EXPECT_TRUE(log.Contains("cafe!"));
    EXPECT_FALSE(console.IsShown());
}

} // namespace
} // namespace Qel::Lumo::Client
