#include <csignal>

#include <malloc.h>
#include <sys/wait.h>
#include <unistd.h>

#include "base/random.h"
#include "client/core/settings/player_settings.h"
#include "client/support/running_battle.h"
#include "meta_model/commands/cheat_commands.h"
#include "meta_model/economy/lumo_player.h"
#include "shared/rules/game_results.h"
#include "shared/simulation/room.h"

namespace Qel::Lumo::Client {
namespace {

class Stability : public RunningBattle {};

TEST_F(Stability, TenBattlesInARowLeaveNothingBehind) {
    const TestBattle battles[] = {{"Suburb", "br"}, {"VezavidTerminal_TDM", "tdm"}};
    std::vector<std::size_t> components;
    std::vector<std::size_t> heapBytes;
    Handle<Room> room;
    for (int i = 0; i < 10; ++i) {
        game ? EnterNext(battles[i % 2]) : Enter(battles[i % 2]);
        EXPECT_FALSE(room);
        room = Handle<Room>(HostedRoom());
        analytics->events = {};
        components.push_back(World().FindAll<SceneComponent>(Inactive::Include).size());
        heapBytes.push_back(mallinfo2().uordblks);

        // Left in the thick of it, with shots in the air.
        StartBattle();
        Spawn();
        Devices().FeedButton(MouseButton::Left, true);
        RunFor(12);
        Devices().ReleaseAll();
    }
    // By the fourth, both maps and most effects have been seen, and their files are cached.
    EXPECT_EQ(components[9], components[3]);
    EXPECT_LT(heapBytes[9], heapBytes[3] + 1'000'000);

    Service<IFinishGameService>().Exit();
    ASSERT_TRUE(RunToLobby());
    EXPECT_FALSE(room);
    EXPECT_EQ(Devices().CursorLock(), CursorLockMode::None);
}

TEST_F(Stability, ABattleCanBeLeftInAnyOfItsFirstFrames) {
    Enter();
    for (const int frames : {0, 1, 2, 3, 5, 8}) {
        Service<IFinishGameService>().SetOneMoreGameRequested(true);
        Service<IFinishGameService>().Exit();
        ASSERT_TRUE(RunToState("LoadingState"));
        ASSERT_TRUE(RunToState("GameState"));
        RunFor(static_cast<float>(frames) * FrameSeconds);
    }
}

/// A game in a process of its own, which saves the player as often as it can, until it is killed.
class Killed : public RunningGame {
protected:
    /// Returns the last battle count that the game had been told was saved.
    int PlayAndKillAfter(int frames, int savedCount) {
        std::array<int, 2> channel{};
        EXPECT_EQ(pipe(channel.data()), 0);
        const pid_t child = fork();
        if (child == 0) {
            close(channel[0]);
            SaveForEver(channel[1], savedCount);
        }
        close(channel[1]);
        // The game does not wait for us, so the signal finds it anywhere in a frame.
        for (int frame = 0; read(channel[0], &savedCount, sizeof savedCount) > 0; ++frame) {
            if (frame == frames) {
                kill(child, SIGKILL);
            }
        }
        close(channel[0]);
        int status = 0;
        waitpid(child, &status, 0);
        EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL);
        return savedCount;
    }

private:
    [[noreturn]] void SaveForEver(int channel, int savedCount) noexcept {
        options.goesToBattle = true;
        Launch();
        Maybe<Task<SharedPlayer>> saving;
        while (write(channel, &savedCount, sizeof savedCount) > 0 && game->Frame(FrameSeconds, false)) {
            if (saving && saving->IsCompleted()) {
                savedCount = std::exchange(saving, {})->Result()->BattlesCount();
            }
            const std::string state = game->StateName();
            if (!saving && (game->LobbyStateName() == "LobbyMatchMakingState" || state == "GameState")) {
                saving = Facade().ExecuteCommand(Model::SetBattlesCountCommand{{}, savedCount + 1});
                Service<ManagerPlayerSettings>().SetSensitivity(static_cast<float>(savedCount));
            }
        }
        _exit(EXIT_FAILURE);
    }
};

TEST_F(Killed, AtAnyMomentTheGameStartsAgainWithItsPlayer) {
    Random random(5);
    Maybe<std::string> playerId;
    int count = 0;
    for (int moment = 0; moment < 20; ++moment) {
        const int saved = PlayAndKillAfter(random.Next(20 * (moment + 1)), count);
        Start();
        const Model::LumoPlayer& player = Facade().PlayerState();
        count = player.BattlesCount();
        EXPECT_THAT(count - saved, testing::AnyOf(0, 1));
        EXPECT_EQ(player.Id(), playerId.GetOrElse(player.Id()));
        playerId = player.Id();
        game.reset();
    }
    EXPECT_GT(count, 0);
}

} // namespace
} // namespace Qel::Lumo::Client
