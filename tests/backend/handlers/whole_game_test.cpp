/*
 * Plays the game from end to end in two ways. The first test drives a real gateway client against
 * an in-process server over a temporary folder, compares the client's replayed player with the
 * server's after each step, and then opens the folder again to see that the state was kept. The
 * second feeds thousands of random commands to a MetaGame: a refused command must leave the player
 * as it was, and an accepted one must leave a consistent hangar and no negative balance. Dump is
 * what both use to compare players.
 */
#include <gtest/gtest.h>

#include "backend/host/local_gateway.h"
#include "backend/support/meta_game.h"
#include "base/files.h"
#include "base/random.h"
#include "meta_engine/gateway_client/client/gateway_client.h"
#include "meta_engine/gateway_client/client/player_manager.h"
#include "meta_model/commands/cheat_commands.h"
#include "meta_model/commands/hangar_commands.h"
#include "meta_model/commands/player_commands.h"
#include "meta_model/commands/reward_commands.h"
#include "support/log_guard.h"
#include "support/throws.h"

namespace Qel::Lumo::Backend {
namespace {

using namespace Model;

/// Everything that is stored of a player, in an order that does not depend on how it was built.
std::map<std::string, std::string> Dump(const PlayerSnapshot& player) {
    // The player's own data goes under the empty key and each item under its id. The map sorts by
    // key, so two snapshots with the same items in a different order compare as equal.
    std::map<std::string, std::string> state{{"", player.Internals.ToString(true)}};
    for (const ItemSnapshot& item : player.Items) {
        state[item.Id.ToString()] = item.Data.ToString(true);
    }
    return state;
}

/// A client of the game's in-process gateway.
struct LocalClient {
    explicit LocalClient(const std::filesystem::path& dataFolder)
        : server(OpenLocalGateway(dataFolder, LoadGameMeta(Files::ContentFolder()))), client(server) {
        // The same factor is used each time, so a second client over the same folder gets the same
        // player back. The restart check depends on this.
        snapshot = manager.Auth({InternalAuthFactor("device")}).Result();
    }

    void Execute(const AnyCommand& command) {
        // The command's result as the client worked it out is compared with the player fetched
        // afresh, so a handler that behaves differently on the two sides fails under its command's
        // name.
        snapshot = manager.ExecuteCommand(command).Result();
        EXPECT_EQ(Dump(snapshot), Dump(manager.Get(true).Result())) << command.Type().Name();
    }

    /// As a battle that the game hosts reports it, and as the client then learns of it.
    void Report(const AnyCommand& command) {
        // The id ties both halves together: the server executes under it, and the client then asks
        // for that very transaction and applies it.
        const TransactionId transactionId = TransactionId::Generate();
        server->ExecuteAsGameServer(transactionId, command).Result();
        snapshot = manager.Apply(transactionId).Result();
        EXPECT_EQ(Dump(snapshot), Dump(manager.Get(true).Result())) << command.Type().Name();
    }

    // A view shows the snapshot of the moment it is made; after another command a new one is
    // needed.
    std::unique_ptr<LumoPlayer> View() const {
        return std::make_unique<LumoPlayer>(Player::ReadOnly(snapshot, manager.GetConfig()),
                                            PlayerUtils::GetGameConfig(manager.GetConfig()));
    }

    // The order of these members matters. They are built from top to bottom, the client from the
    // server and the manager from the client, and are destroyed in reverse.
    std::shared_ptr<TestKitGatewayTransport> server;
    GatewayClient client;
    PlayerManager manager{client, NullGatewayClientConfigCache::Instance()};
    PlayerSnapshot snapshot;
};

TEST(WholeGame, AFirstEveningIsReplayedOnTheClientAndSurvivesARestart) {
    const Testing::LogGuard log;
    const ManualClock clock;
    // Time stands still unless the test moves it, so both sides work with the same moment. The
    // clock is declared first and thus outlives the scope that refers to it.
    const ScopedClock scopedClock(clock);
    const TemporaryFolder folder;
    auto game = std::make_unique<LocalClient>(folder.Path());

    for (int battle = 0; battle < 3; ++battle) {
        // The client itself may not report a battle; the same command goes through below when sent
        // as the game server.
        EXPECT_EQ(Testing::ThrownMessage(
                      [&] { game->client.Player.ExecuteCommand(TrackPlayerJoinedToGameCommandV1{}).Result(); }),
                  "Only a battle server may report this");
        game->Report(TrackPlayerJoinedToGameCommandV1{});
        game->Report(SaveGameResultCommand{
            .GameStatistics = {
                {.characterIdFromPlayerDropTeam = "spitfire", .playerId = game->View()->Id(), .isWinner = true}}});
        game->Execute(ClaimQuestRewardCommand{.QuestIds = {"pay_vezavid", "pay_victory"}});
    }
    game->Execute(SetLastViewedLevelUpCommand::ForFaction(Faction::Vezavid, 2));
    const auto spitfire = *game->View()->Characters.begin();
    game->Execute(BuyWeaponCommand::Create(BlueprintId("vezavid_flakcannon")));
    // The weapon just bought is taken to be the last in the list.
    const Weapon flak = *std::prev(game->View()->Weapons.end());
    game->Execute(EquipWeaponCommand::Create(spitfire.Id(), flak.Id(), SlotNumber::First));
    game->Execute(UpgradeItemCommandV1::Create(flak));
    // Finishing is sent twice on purpose: the repeat must be accepted and replayed just like the
    // first.
    game->Execute(TutorialStepMarkAsCompletedCommand::Finish());
    game->Execute(TutorialStepMarkAsCompletedCommand::Finish());
    game->Execute(PlayerAnalyticsRemoveSentEventsCommand{.LastSendEventId = 10});

    // A client that could not replay a result would fetch the player instead, and so hide a difference.
    EXPECT_TRUE(log.Contains("Apply command result"));
    EXPECT_FALSE(log.Contains("Actualize player with remote state"));

    const auto saved = Dump(game->snapshot);
    // Closes the first gateway before another opens its folder, so what is read next comes from
    // storage and not from memory.
    game.reset();
    const LocalClient restarted(folder.Path());
    EXPECT_EQ(Dump(restarted.snapshot), saved);
    const auto player = restarted.View();
    EXPECT_EQ(player->BattlesCount(), 3);
    EXPECT_EQ(player->AccountProgression.Level(), 2);
    EXPECT_EQ(player->Weapons.GetWeapon(flak.Id()).Level(), 2);
    EXPECT_EQ(player->Weapons.GetWeapon(flak.Id()).HolderId(), spitfire.Id());
    EXPECT_TRUE(player->Tutorial.IsFinished());
}

/// Makes commands with arguments that are often, but not always, valid for the player.
struct CommandDice {
    // A command of each kind is built on every call and one is then picked. The elements of a
    // braced list are evaluated in order, so the random draws follow the order written here.
    AnyCommand Next() {
        const std::string weaponKind = Any(player.Config.Value->Weapons).first.Value();
        const std::string robotKind = Any(player.Config.Value->Characters).first.Value();
        const std::string quest = Any(player.QuestsManager.Quests().All()).Id();
        const std::string faction = Any(Faction::All).Name();
        const int robot = AnyId(player.Characters);
        const int weapon = AnyId(player.Weapons);
        const int item = random.Next(2) ? robot : weapon;
        // Starts at -1 to include slots that cannot exist. The same number also serves as an
        // amount, a flag and a factor, so the currency grant below is sometimes negative.
        const int slot = random.Next(-1, 6);
        const auto sometimes = [this](int value) { return random.Next(2) ? Some(value) : std::nullopt; };
        const AnyCommand commands[] = {
            BuyCharacterCommand{{}, robotKind, sometimes(slot)},
            BuyWeaponCommand{{}, weaponKind, sometimes(robot), sometimes(slot)},
            RentCharacterCommand{{}, sometimes(slot), robotKind},
            RentWeaponCommand{{}, weaponKind, robot, slot},
            BuyRentedItemCommand{{}, RentedRobotOr(item)},
            EquipCharacterCommand{{}, robot, slot},
            UnEquipCharacterCommand{{}, robot},
            EquipWeaponCommand{{}, robot, weapon, slot},
            EquipWeaponCommand{{}, robot, weapon, 1},
            UnEquipWeaponCommand{{}, robot, slot},
            DestroyItemCommand{{}, item},
            UpgradeItemCommandV1{{}, item, sometimes(slot)},
            UnlockDropTeamSlotCommand{{}, faction, slot},
            ReleaseDropTeamSlotCommand{{}, faction, slot},
            RebuildHangarCommand{},
            UnlockFactionCommand{{}, faction},
            BuyCurrencyPackCommandV1{{}, "silver_small"},
            BuyLootBoxShopSlotCommand{{}, Any(player.LootBoxShop.Slots()).first, slot},
            ClaimQuestRewardCommand{{}, quest},
            ReRollQuestCommand{{}, quest},
            ClaimQuestActivityRewardCommand{{}, "daily_activity", slot > 2},
            ClaimWeeklyCalendarRewardsCommand{{}, Any(player.WeeklyCalendars).Id()},
            ClaimContinuousWeeklyCalendarRewardsCommand{{}, Any(player.WeeklyCalendars).Id()},
            SaveGameResultCommand{
                {}, {{.characterIdFromPlayerDropTeam = robotKind, .playerId = player.Id(), .isWinner = slot > 1}}},
            GrantCurrencyCheatCommand{{}, "soft", slot * 5000},
            PlayerAnalyticsRemoveSentEventsCommand{{}, std::numeric_limits<int>::max()},
        };
        return Any(commands);
    }

    // The collection must not be empty, as there would be nothing to point at. The element is
    // returned by value, so it stays valid when the collection was a temporary.
    template <class TItems>
    std::ranges::range_value_t<TItems> Any(const TItems& items) {
        return *std::next(std::begin(items), random.Next(static_cast<int>(std::size(items))));
    }

    int AnyId(const auto& items) {
        // About one id in ten is a bare number that may belong to nothing, which exercises the
        // refusals. The size is checked first, so Any is not called on an empty collection.
        return items.size() == 0 || random.Next(10) == 0 ? random.Next(-1, 50) : Any(items).Id().AsInt();
    }

    // Prefers a rented robot when there is one, because a random id would seldom hit it and the
    // purchase of a rented item would hardly be accepted.
    int RentedRobotOr(int otherId) const {
        const auto rented = std::ranges::find_if(player.Characters, RentableItemMixin::IsRented);
        return rented != player.Characters.end() ? rented->Id().AsInt() : otherId;
    }

    // Both are references, so the dice must not outlive the player they were made for; the test
    // makes new dice at each step.
    Random& random;
    const LumoPlayer& player;
};

/// Every link between a slot and what it holds is known to both sides, so nothing is in two places.
void ExpectSound(const LumoPlayer& player) {
    for (const auto& [currency, balance] : player.Raw.Wallet().GetAll()) {
        EXPECT_GE(balance, 0) << currency.Name();
    }
    // Robots and weapons go into one list, which relies on the two kinds not sharing ids.
    std::vector<int> placed;
    for (const PlayerDropTeam& team : player.DropTeams.All()) {
        for (const PlayerDropTeamSlot& slot : team.Slots) {
            for (const ItemId& id : slot.TryGetEquipment()) {
                EXPECT_EQ(player.Characters.GetCharacter(id).SlotIndex(), slot.Index());
                placed.push_back(id.AsInt());
            }
        }
    }
    for (const auto& robot : player.Characters) {
        for (const auto& held : {robot.GetEquippedWeapons(), robot.GetAbilityWeapons()}) {
            for (const auto& [slot, id] : held) {
                EXPECT_EQ(player.Weapons.GetWeapon(id).HolderId(), robot.Id());
                placed.push_back(id.AsInt());
            }
        }
    }
    // An id placed twice shrinks the set but not the list.
    EXPECT_EQ(std::set(placed.begin(), placed.end()).size(), placed.size());
    const auto isEquipped = [](const auto& item) { return item.IsEquipped(); };
    // The loops above go from slot to item. This count covers the other direction: an item that
    // believes it is equipped while no slot holds it makes the sums differ.
    EXPECT_EQ(std::ssize(placed),
              std::ranges::count_if(player.Characters, isEquipped) + std::ranges::count_if(player.Weapons, isEquipped));
}

TEST(WholeGame, RandomCommandsKeepThePlayerSound) {
    Testing::MetaGame game;
    // A fixed seed, so that a failing step can be reached again.
    Random random(7);
    std::set<std::string_view> sent;
    std::set<std::string_view> accepted;
    auto player = game.Player();
    // Stops at the first failure, since later steps would build on a broken player.
    for (int step = 0; step < 10'000 && !HasFailure(); ++step) {
        if (step % 50 == 0) {
            game.Clock.Advance(TimeSpan::FromHours(random.Next(20)));
            // Loaded again after the clock moves, so that changes caused by time are not blamed on
            // the next command.
            player = game.Player();
        }
        const AnyCommand command = CommandDice{random, *player}.Next();
        SCOPED_TRACE(Format("{0}: {1}", step, command.Type().Name()));
        sent.insert(command.Type().Name());
        const bool isBattleReport = command.As<SaveGameResultCommand>() != nullptr;
        const bool isRefused =
            !game.Refusal(command, isBattleReport ? OperationSource::GameServer : OperationSource::GameClient).empty();
        // Keeps the player from before the command and puts the new one in its place for the next
        // step.
        const auto before = std::exchange(player, game.Player());
        if (isRefused) {
            EXPECT_EQ(Dump(player->Raw.CreateSnapshot()), Dump(before->Raw.CreateSnapshot()));
        } else {
            accepted.insert(command.Type().Name());
            ExpectSound(*player);
        }
    }
    // A daily activity step needs two daily quests done and claimed within one day, which random commands seldom
    // manage; the progress tests claim it on purpose.
    sent.erase("ClaimQuestActivityRewardCommand");
    accepted.erase("ClaimQuestActivityRewardCommand");
    // A command kind that was sent but refused throughout would make the sets differ, so the rules
    // above cannot pass merely because nothing got through.
    EXPECT_EQ(accepted, sent) << "every handler must have had its turn";
}

} // namespace
} // namespace Qel::Lumo::Backend
