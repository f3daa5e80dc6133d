/*
 * Plays a match to a win, starts the game again and reads from the player it then has that the
 * battle, its experience and its quests were counted once. The win is written straight into the
 * hosted room, so no fight has to be won.
 */
#include "client/support/running_battle.h"
#include "meta_model/economy/lumo_player.h"
#include "shared/entities/core_components.h"
#include "shared/entities/entity_utils.h"
#include "shared/players/drop_team_components.h"
#include "shared/rules/game_components.h"
#include "shared/simulation/room.h"
#include "shared/teams/game_utils.h"

namespace Qel::Lumo::Client {
namespace {

/// The parameter says whether the player asks to leave with no robot left, and so is reported twice.
class StoredResult : public RunningBattle, public testing::WithParamInterface<bool> {
protected:
    const Model::LumoPlayer& Player() { return Facade().PlayerState(); }
};

TEST_P(StoredResult, AWonMatchCountsOnce) {
    Enter({.map = "Suburb_TDM", .mode = "tdm"});
    StartBattle();
    Spawn();
    if (GetParam()) {
        // Every slot's robot is spawned and killed, so that the request to leave comes from a
        // player with none left.
        for (const ServerEntity& slot : Ecs().server().GetGroup(ServerMatcher::DropTeamSlot)) {
            Kill(Spawn(static_cast<int>(slot.dropTeamSlot().value)));
        }
        EntityUtils::GetOrAdd<LeaveGameRequestComponent>(*Ecs().client().FindActor(Actor()->actor().ActorId),
                                                         ReplicationKind::Public);
        RunFor(1);
    }
    Contexts& room = HostedRoom().World();
    // The winner is set before the state changes, so the end of the battle finds it in place.
    room.server().gameEntity()->AddTeamsGameFinish({Actor()->team().value});
    GameUtils::ChangeGameState(room, GameStates::EndBattle);
    RunFor(3);

    // The new start stays out of battle, which would otherwise begin another match before the
    // counts are read.
    options.goesToBattle = false;
    Start();
    EXPECT_EQ(Player().BattlesCount(), 1);
    EXPECT_EQ(Player().AccountProgression[Model::Faction::Vezavid].TotalExp(), 100);
    for (const char* quest : {"main_first_battle", "pay_vezavid", "pay_victory"}) {
        EXPECT_EQ(Player().QuestsManager.GetQuest(quest).CounterValue(), 1) << quest;
    }
}

INSTANTIATE_TEST_SUITE_P(LeavesEarly, StoredResult, testing::Bool());

} // namespace
} // namespace Qel::Lumo::Client
