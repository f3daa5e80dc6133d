/*
 * Runs the game against a real host process and checks that it gets through lost connections,
 * refusals, bad settings and a damaged cache. A small settings server on its own thread tells the
 * game where the gateway is, and PointAt changes that answer, for instance to a proxy that drops
 * answers or counts requests. A test launches the game, runs it until a state or a dialog shows,
 * and takes the errors it expects out of the log.
 */
#include <atomic>
#include <set>
#include <span>

#include <gmock/gmock.h>

#include "backend/support/gateway_proxy.h"
#include "backend/support/host_process.h"
#include "client/gui/registry/gui_map.h"
#include "client/meta/game_config_cache.h"
#include "client/support/running_game.h"
#include "meta_model/commands/cheat_commands.h"
#include "meta_model/commands/hangar_commands.h"
#include "meta_model/economy/lumo_player.h"
#include "platform/services/url_opener.h"

namespace Qel::Lumo::Client {
namespace {

using Engine::RpcCode;
using testing::ElementsAre;
using Testing::GatewayProxy;
using testing::HasSubstr;
using Testing::RawSocket;

/// Answers every HTTP request with what it was last told to.
class SettingsServer {
public:
    // Shutting the listener down makes the waiting Accept return nothing, which ends the thread's
    // loop. The thread is joined right after this, and without the shutdown that join would not
    // end.
    ~SettingsServer() { _listener.Shutdown(); }

    int Port() const { return _listener.Port(); }

    void Answer(int status, const std::string& body) {
        const std::scoped_lock lock(_mutex);
        _response = Format("HTTP/1.1 {0} Status\r\nContent-Length: {1}\r\nConnection: close\r\n\r\n{2}", status,
                           body.size(), body);
    }

    std::string LastRequest() const {
        const std::scoped_lock lock(_mutex);
        return _request;
    }

private:
    void Serve(const RawSocket& client) {
        std::string request;
        // Reads single bytes up to the blank line that closes an HTTP header; a body is not
        // expected. An empty read, when the client is gone, ends the loop as well.
        for (Bytes next; !request.ends_with("\r\n\r\n") && !(next = client.Read(1)).empty();) {
            request += static_cast<char>(next[0]);
        }
        // Taken only after the request is read, so a slow client does not hold up Answer or
        // LastRequest.
        const std::scoped_lock lock(_mutex);
        _request = request;
        client.Write(Bytes(_response.begin(), _response.end()));
    }

    const RawSocket _listener = RawSocket::Listen();
    mutable std::mutex _mutex;
    std::string _response;
    std::string _request;
    // Declared last, so that the listener, the mutex and the texts exist before the thread uses
    // them and are destroyed after it has ended.
    std::jthread _thread{[this] {
        while (const Maybe<RawSocket> client = _listener.Accept()) {
            Serve(*client);
        }
    }};
};

/// The game in the `Release` environment, against `lumo-host` and a settings server.
class RemoteMeta : public RunningGame {
protected:
    RemoteMeta() {
        waitsForPeers = true;
        PointAt(host->GatewayPort());
    }

    // The game belongs to the base class and would outlive the host and the settings server, which
    // are members here, so it is ended first.
    ~RemoteMeta() override { game.reset(); }

    void PointAt(int gatewayPort, int status = 200, std::string_view more = {}) {
        // Doubled braces come out as single ones. The additional text is put in right behind the
        // port, so it has to begin with a comma.
        settings.Answer(status,
                        Format(R"({{"metaGatewayHost": "127.0.0.1", "metaGatewayPort": {0}{1}}})", gatewayPort, more));
    }

    void LaunchRelease() {
        Launch();
        // The settings are reached through the launched game, so they are changed after Launch and
        // before a test runs the game on towards the lobby.
        Settings().environment = GameEnvironmentKind::Release;
        Settings().inProcessGateway = false;
        Settings().configurationServerPort = settings.Port();
    }

    void StartRelease() {
        LaunchRelease();
        ASSERT_TRUE(RunToLobbyState("MainScreenState")) << game->StateName();
    }

    // Returns the running task without awaiting it, so a test can act while the purchase is under
    // way.
    Task<SharedPlayer> BuyWeapon() {
        return Facade().ExecuteCommand(Model::BuyWeaponCommand::Create(Engine::BlueprintId("vezavid_flakcannon")));
    }
    std::size_t WeaponCount() { return Facade().PlayerState().Weapons.size(); }

    TemporaryFolder hostData;
    // Optional, so that a test can end the process and start another one on the same folder, as
    // after a restart. The folder is declared earlier and therefore outlives it.
    std::optional<Testing::HostProcess> host{hostData.Path()};
    SettingsServer settings;
};

TEST_F(RemoteMeta, APurchaseOutlastsARestartOfTheHost) {
    StartRelease();
    EXPECT_THAT(settings.LastRequest(), testing::StartsWith("GET /release.settings HTTP/1.1"));
    const std::string id = Facade().PlayerState().Id();
    const std::size_t before = WeaponCount();

    // Read while the host still runs: the next one must listen on the same port, the only one the
    // game knows.
    const int port = host->GatewayPort();
    host.reset();
    const Task<SharedPlayer> purchase = BuyWeapon();
    ASSERT_TRUE(RunUntil([this] { return View(GuiMap::MetaDisconnectDialog) != nullptr; }, 60));
    host.emplace(hostData.Path(), port);
    // The host is back, but the purchase stays open until the player clicks.
    RunFor(5);
    EXPECT_FALSE(purchase.IsCompleted());
    Click(GuiMap::MetaDisconnectDialog, "Action");
    Await(purchase);
    EXPECT_EQ(WeaponCount(), before + 1);
    // The number of errors during the outage is not fixed, so more than none is all that is asked.
    EXPECT_GT(log.TakeErrors(""), 0);

    // A fresh launch loads the player again, which shows that the purchase was kept by the host
    // and not just by the running game.
    StartRelease();
    EXPECT_EQ(Facade().PlayerState().Id(), id);
    EXPECT_EQ(WeaponCount(), before + 1);
}

TEST_F(RemoteMeta, ALostAnswerBuysNothingTwice) {
    GatewayProxy proxy(host->GatewayPort());
    PointAt(proxy.Port());
    // First the answer to the purchase is lost, then the one to the clearing of its analytics events.
    for (const int skipped : {0, 1}) {
        // Each round has its own player, so the second purchase does not meet the weapon from the
        // first.
        options.playerId = Format("buyer{0}", skipped);
        StartRelease();
        const std::size_t before = WeaponCount();
        const std::size_t eventsBefore = analytics->events.size();
        // Set up only after the start, so that commands sent on the way to the lobby are not
        // counted. With 0 skipped the first answer is lost, with 1 the first passes and the second
        // is lost.
        proxy.Lose(RpcCode::PlayerExecuteCommand, GatewayProxy::Loss::Connection, skipped);
        Await(BuyWeapon());
        EXPECT_EQ(WeaponCount(), before + 1);
        // The purchase's stored events go out once each, all from the one transaction of its every attempt.
        std::vector<std::string> ids;
        std::set<std::string> transactions;
        // Events from the start of the game lie before this offset and are left out.
        for (const auto& event : std::span(analytics->events).subspan(eventsBefore)) {
            if (event.Parameters.contains("meta_event_tx")) {
                ids.push_back(ToText(std::get<int>(event.Parameters.at("meta_event_id"))));
                transactions.insert(std::get<std::string>(event.Parameters.at("meta_event_tx")));
            }
        }
        EXPECT_FALSE(ids.empty());
        // A repeated id would make the set smaller: 3, 4, 4 gives two against three.
        EXPECT_EQ(std::set(ids.begin(), ids.end()).size(), ids.size());
        EXPECT_EQ(transactions.size(), 1U);
        EXPECT_GT(log.TakeErrors("Unexpected error on service connection"), 0);
        // This error may or may not occur, so it is cleared without a check of the count.
        log.TakeErrors("Client was disconnected");
    }
    // The proxy is local to the test and would be gone before the fixture ends the game.
    game.reset();
}

TEST_F(RemoteMeta, ARefusalEndsInTheErrorDialog) {
    StartRelease();
    const Task<SharedPlayer> purchase =
        Facade().ExecuteCommand(Model::BuyWeaponCommand::Create(Engine::BlueprintId("ability_brawlerpulse")));
    Click(GuiMap::PopUpDialog, "Action");
    // After the dialog is dismissed, the caller still gets the refusal as an exception.
    EXPECT_THROW(Await(purchase), Engine::MetaEngineException);
    EXPECT_EQ(log.TakeErrors("not for sale"), 1);
}

TEST_F(RemoteMeta, AnErrorPageIsNotTakenForTheSettings) {
    // The body is the same valid settings as usual, so the status alone has to stop the game.
    PointAt(host->GatewayPort(), 503);
    LaunchRelease();
    ASSERT_TRUE(RunToState("InitializeEnvironmentSettingsState"));
    ASSERT_TRUE(RunUntil([this] { return View(GuiMap::MetaDisconnectDialog) != nullptr; }));
    EXPECT_EQ(log.TakeErrors("InitializeEnvironmentSettingsState"), 2);

    // The answer is good again before the click, so the new attempt succeeds.
    PointAt(host->GatewayPort());
    RunFor(5);
    Click(GuiMap::MetaDisconnectDialog, "Action");
    EXPECT_TRUE(RunToLobby());
}

TEST_F(RemoteMeta, WithNoHostTheDialogNamesItsAddressAndOffersToTryAgainOrToPlayOffline) {
    const int port = host->GatewayPort();
    host.reset();
    for (const char* answer : {"Retry", "Offline"}) {
        LaunchRelease();
        ASSERT_TRUE(RunUntil([this] { return View(GuiMap::NoHostDialog) != nullptr; }, 60)) << game->StateName();
        EXPECT_THAT(TextsOf(*View(GuiMap::NoHostDialog)),
                    HasSubstr(Format("127.0.0.1:{0} could not be reached", port)));
        EXPECT_EQ(log.TakeErrors("InitializeMetaClientState"), 2);
        EXPECT_EQ(log.TakeErrors("Connection refused"), 1);
        if (std::string_view(answer) == "Retry") {
            // The host must be up before the click, or the new attempt would fail as well.
            host.emplace(hostData.Path(), port);
        }
        Click(GuiMap::NoHostDialog, answer);
        ASSERT_TRUE(RunToLobby(60)) << game->StateName();
        // LaunchRelease sets this to false, so a true value can only come from the choice to play
        // offline.
        EXPECT_EQ(Settings().inProcessGateway, std::string_view(answer) == "Offline");
        game.reset();
        // The first round leaves a host running, and the second has to begin without one.
        host.reset();
    }
}

TEST_F(RemoteMeta, AnOldVersionIsSentToTheStore) {
    struct Links final : IUrlOpener {
        // True for any address that is not empty, as emplace_back returns the string just added.
        bool Open(const std::string& url) override { return !opened.emplace_back(url).empty(); }
        std::vector<std::string> opened;
    } links;
    // The expression "^99" does not match the game's version, which makes that version count as
    // too old.
    PointAt(
        host->GatewayPort(), 200,
        Format(
            R"(, "platforms": [{{"platform": "{0}", "clientVersionRegex": "^99", "link": "https://store.example"}}])",
            ClientSettings::GetCurrentPlatformId()));
    LaunchRelease();
    World().Lend<IUrlOpener>(links);
    Click(GuiMap::PopUpDialog, "Action");
    RunFor(1);
    EXPECT_THAT(links.opened, ElementsAre("https://store.example"));
    // Opening the store does not let the game go on; it stays at the version check.
    EXPECT_EQ(game->StateName(), "CheckClientVersionState");
    // The lent object is local to the test, so the game must be gone before it.
    game.reset();
}

TEST_F(RemoteMeta, ADamagedCacheIsDownloadedAgain) {
    GatewayProxy proxy(host->GatewayPort());
    PointAt(proxy.Port());
    const auto downloads = [&proxy] { return proxy.Requests(RpcCode::GetConfigChunk).size(); };
    StartRelease();
    const std::size_t oneDownload = downloads();
    const Engine::Version version = Facade().PlayerState().Config.Version;
    StartRelease();
    // The proxy counts over all starts, so an unchanged number means that the second start took
    // the configuration from the cache.
    EXPECT_EQ(downloads(), oneDownload);

    const auto cache = data.Path() / "configs_cache";
    // The file keeps its name but loses all beyond 100 bytes, so it is found and then fails to be
    // read.
    std::filesystem::resize_file(cache / Format("Release/GameConfig_V{0}.msgpacklz4", version), 100);
    GameConfigCache chunks(cache, GameEnvironmentKind::Release);
    chunks.SaveChunksMetaInfo(version, "split", 1);
    // Leaves a chunk of made-up bytes for the same version too. Were it reused, the next start
    // would fetch fewer chunks than a full download, and the total would fall short of twice the
    // first count.
    chunks.SaveChunk(0, {1, 2, 3});
    StartRelease();
    EXPECT_EQ(downloads(), 2 * oneDownload);
    EXPECT_EQ(log.TakeErrors("Unexpected error on read game config"), 1);
    game.reset();
}

} // namespace
} // namespace Qel::Lumo::Client
