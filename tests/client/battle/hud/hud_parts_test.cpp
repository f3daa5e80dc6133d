/*
 * Tests the battle HUD piece by piece: weapon button state, health bars, effect icons, kill
 * counters, hit glows, target card, warnings, news and announcements. A test writes components by
 * hand into fresh contexts, lets one HUD part read them, and then checks either the view model it
 * filled or the texts and shapes on the stage. Client entities and their server counterparts are
 * joined only by a shared id, so both sides must be written for a part that reads both. Nothing
 * moves by itself: screen effects need Run to pass time, and the announcement tests must also
 * execute their system before each slice of it.
 */
#include <gmock/gmock.h>

#include "client/app/game_content.h"
#include "client/battle/hud/bars/hp_bar_processors.h"
#include "client/battle/hud/bars/marker_shelters.h"
#include "client/battle/hud/common/common_hud_screen.h"
#include "client/battle/hud/messages/game_messages_hud_system.h"
#include "client/battle/hud/messages/game_messages_screen.h"
#include "client/battle/hud/weapons/weapon_buttons.h"
#include "client/battle/hud/window/hud_widgets.h"
#include "client/core/localization/localization_manager.h"
#include "client/core/resources/loading_operation.h"
#include "client/core/settings/game_settings.h"
#include "client/support/gui_stage.h"
#include "ecs_world/client_context.h"
#include "ecs_world/contexts.h"
#include "ecs_world/events_context.h"
#include "ecs_world/server_context.h"
#include "platform/graphics/camera.h"
#include "platform/ui/label.h"
#include "platform/ui/rect_transform.h"
#include "shared/abilities/shield_components.h"
#include "shared/combat/damage_utils.h"
#include "shared/damage/boss_components.h"
#include "shared/damage/damage_components.h"
#include "shared/damage/health_components.h"
#include "shared/entities/core_components.h"
#include "shared/matchmaking/game_room_info.h"
#include "shared/players/lifecycle_components.h"
#include "shared/players/player_components.h"
#include "shared/rules/beacon_components.h"
#include "shared/rules/game_components.h"
#include "shared/rules/statistic_components.h"
#include "shared/rules/zone_components.h"
#include "shared/services/time_components.h"
#include "shared/weapons/aim_components.h"
#include "shared/weapons/balance_components.h"
#include "shared/weapons/weapon_components.h"

namespace Qel::Lumo::Client {
namespace {

using testing::ElementsAre;
using testing::IsEmpty;

TEST(WeaponButton, ShowsTheClipOrTheReload) {
    // The first four fields go into the weapon and the last three are expected. With 10 rounds in
    // the clip and 2 seconds per iteration, a timeout of 0.5 makes an iteration 1 - 0.5 / 2 = 0.75
    // done. A weapon that can't shoot meanwhile shows that 0.75 itself; one that can shows (5 +
    // 0.75) / 10 = 0.575, its clip with the round under way.
    struct Case {
        bool allowsShoot, isReloading;
        std::uint32_t rounds;
        float timeout, progress;
        bool showsReload;
        int seconds;
    };
    // The seconds left count down as a clock does: half a second left still shows 1.
    for (const Case& c : {Case{false, false, 4, 0, 0.4F, false, 2},
                          {false, true, 4, 0.5F, 0.75F, true, 1},
                          {true, true, 5, 0.5F, 0.575F, false, 1},
                          {true, false, 10, 0, 1, false, 0}}) {
        // Each case gets its own contexts, so no weapon from an earlier case remains.
        const Contexts contexts;
        ClientEntity& weapon = contexts.client().CreateEntity();
        WeaponBalanceComponent balance;
        balance.clipSize = 10;
        balance.reloadRoundsPerIteration = 1;
        balance.reloadIterationTime = 2;
        balance.reloadAllowsShoot = c.allowsShoot;
        weapon.AddWeaponBalance(balance);
        weapon.AddWeaponClip({c.rounds});
        weapon.AddWeaponTimeout({c.timeout});
        weapon.isWeaponClipReloading(c.isReloading);

        // The state is worked out from the entity alone, which is why this test needs no stage or
        // resources.
        const auto state = WeaponButtonState::Of(weapon);
        EXPECT_FLOAT_EQ(state.ammoProgress, c.progress);
        EXPECT_EQ(state.isReloading, c.showsReload);
        EXPECT_EQ(state.reloadTime, c.seconds);
    }
}

/// The HUD's screens over a world that the test writes by hand.
class HudParts : public GuiStage {
protected:
    // The client robot and its server twin both carry this id, which is how a HUD part given one
    // finds the other.
    static constexpr RukEntityId RobotId{10};
    static constexpr RukEntityId ObserverId{11};

    HudParts() : GuiStage(GameContent()) {
        // The battle resources are requested before any test body runs, and the frames run next
        // give the request time to proceed. Widgets built in the tests take their pictures from
        // the same manager.
        const auto download = resources.DownloadContext(ResourcesContextsMap::Battle);
        Run(0.1F);
        robot.AddEntityIdentity({RobotId});
        robot.isHudCommonHpBar(true);
        twin.AddEntityIdentity({RobotId});
        // With 1000 as the maximum, each 100 points of health move a bar by 0.1, which keeps the
        // expected fractions easy to check.
        twin.AddHealth({600});
        twin.AddMaxHealth({1000});
        observer.AddEntityIdentity({ObserverId});
    }

    // Follows a sub-view's id to the container behind it. The container must have been put in the
    // model first, so call this after the widget is built. The result is a reference into the
    // model, not a copy.
    static ModelsComponentContainer& Nested(const ModelsComponentContainer& model, const char* id) {
        return *model.Get<GuiModelComponentSubComponentContainer>(id).ComponentContainer.Value();
    }

    // The order of these members matters: they are initialised from top to bottom, and the
    // references and entities below are all made from the contexts.
    Contexts contexts;
    ServerContext& server = contexts.server();
    IResourceContextManager& resources = container.Resolve<IResourceContextManager>();
    ClientEntity& robot = contexts.client().CreateEntity();
    ServerEntity& twin = server.CreateEntity();
    ClientEntity& observer = contexts.client().CreateEntity();
};

TEST_F(HudParts, AHealthBarHasBandsForDeferredDamageStolenLifeAndExtraHealth) {
    using enum HealthInfoAggregateKind;
    for (const auto& [kind, value] :
         {std::pair(RegisteredDeferredDamage, 200U), {AppliedDeferredDamage, 50U}, {LifeSteal, 100U}}) {
        server.CreateEntity().AddHealthInfoAggregate({RobotId, ObserverId, {RobotId, ObserverId, kind}, value});
    }
    // Both absorbers are active and hold 50, yet the expected extra health is 50 and not 100: the
    // energy shield must not be counted in it.
    for (const int priority : {DamageAbsorbersPriority::TempExtraHealth, DamageAbsorbersPriority::EnergyShield}) {
        ServerEntity& absorber = server.CreateEntity();
        absorber.AddDamageAbsorber({RobotId, priority});
        absorber.AddHealth({50});
        absorber.isActive(true);
    }

    const auto data = HpBarUiData::BuildFromEntity(contexts, twin, ObserverId);
    EXPECT_EQ(data.Health, 600);
    EXPECT_EQ(data.ExtraHealth, 50);
    // Of the 200 deferred, 50 has been applied, so 150 is still to come: 600 - 150 = 450 gives the
    // 0.45 below. The 100 of stolen life is the band under that, which leaves 0.35 here.
    EXPECT_FLOAT_EQ(data.HealthProgress, 0.35F);
    EXPECT_FLOAT_EQ(data.HealthRecoveredProgress, 0.45F);
    EXPECT_FLOAT_EQ(data.DeferredDamageProgress, 0.65F);
    // The aggregates belong to the observer, so with an empty viewer id none of them counts and
    // the value is plainly 600 / 1000.
    EXPECT_FLOAT_EQ(HpBarUiData::BuildFromEntity(contexts, twin, {}).HealthRecoveredProgress, 0.6F);

    // Now the 150 still to come exceeds the health that is left; 100 - 150 would be negative, and
    // the bar must stop at 0.
    twin.ReplaceHealth({100});
    EXPECT_EQ(HpBarUiData::BuildFromEntity(contexts, twin, ObserverId).HealthRecoveredProgress, 0);
}

TEST_F(HudParts, AnotherRobotsBarsShowWhileItIsAimedAtAndItsShieldOnlyWhileUp) {
    ModelsComponentContainer model;
    HpBars bars(model, resources);
    robot.isHudShieldHpBar(true);
    ServerEntity& shield = server.CreateEntity();
    shield.AddEntityIdentity({RukEntityId(12)});
    shield.AddParent({RobotId});
    shield.AddShield({});
    shield.AddHealth({70});
    shield.AddMaxHealth({100});
    // Each call writes the bars again before reading them, so the checks below depend on their
    // order and on the components changed between them.
    const auto shown = [&](const ClientEntity* viewer) {
        HpBarProcessors::ShowAll(bars, {contexts, robot, twin, viewer});
        return std::pair(
            Nested(model, "hpBarSubView").Get<ModelComponentBool>("hpBarIsActive").Value.Value(),
            Nested(model, "activeShieldBarSubView").Get<ModelComponentBool>("activeShieldBarIsActive").Value.Value());
    };

    // With no viewer, aiming plays no part and both bars show, even though the shield isn't active
    // yet; the model marks that by its disable flag instead.
    EXPECT_EQ(shown(nullptr), std::pair(true, true));
    EXPECT_TRUE(Nested(model, "activeShieldBarSubView").Get<ModelComponentBool>("disable").Value.Value());
    EXPECT_EQ(shown(&observer), std::pair(false, false));
    observer.AddAimTarget({RobotId});
    EXPECT_EQ(shown(&observer), std::pair(true, false));
    shield.isActive(true);
    EXPECT_EQ(shown(&observer), std::pair(true, true));
    // The aim goes away first, so that only the flag can explain a visible health bar. The flag
    // doesn't extend to the shield: its bar hides although the shield is still active.
    observer.RemoveAimTarget();
    robot.isAlwaysShowHpBar(true);
    EXPECT_EQ(shown(&observer), std::pair(true, false));
}

TEST_F(HudParts, EffectIconsComeAndGoWithTheEffects) {
    ModelComponentDictionaryComponentsContainer entries;
    GuiControllerStatusEffect icons(entries, resources);
    ClientEntity& poison = contexts.client().CreateEntity();
    // The expected value of 0.25 is 1 / 4 from the fourth and third fields, and the last field is
    // the stack count. The kinetic effect has a single stack, for which the number is left blank.
    poison.AddEffectState({RobotId, DamageKind::Poison, 4, 1, 0, 3});
    contexts.client().CreateEntity().AddEffectState({RobotId, DamageKind::Kinetic, 4, 4, 0, 1});
    icons.Sync(contexts, RobotId);
    EXPECT_EQ(entries.Model["Poison"]->Get<ModelComponentFloat>("effectValue").Value.Value(), 0.25F);
    EXPECT_EQ(entries.Model["Poison"]->Get<ModelComponentText>("stackAmount").TextOrEmpty(), "3");
    EXPECT_EQ(entries.Model["Kinetic"]->Get<ModelComponentText>("stackAmount").TextOrEmpty(), "");

    poison.Destroy();
    // Entries follow the effects only when Sync runs, so it has to be called again after each
    // change to the entities.
    icons.Sync(contexts, RobotId);
    EXPECT_THAT(entries.Model.Keys(), ElementsAre("Kinetic"));

    // A kind that comes back shows its icon again, which is kept from the first time.
    contexts.client().CreateEntity().AddEffectState({RobotId, DamageKind::Poison, 4, 2, 0, 1});
    icons.Sync(contexts, RobotId);
    const auto icon = [&](const char* kind) {
        return entries.Model[kind]->Get<ModelComponentImage>("effectIcon").Img.Value().name;
    };
    EXPECT_EQ(icon("Poison"), "biohazard");
    EXPECT_EQ(icon("Kinetic"), "fire");
}

TEST_F(HudParts, QuickKillsCountOnceAndEachAttackersGlowFadesByItself) {
    const auto params =
        std::make_shared<GuiControllerCommonHudScreenInitParams>(world.Create("Eye").Add<Camera>(), resources);
    const auto screen = gui.CreateDialog<GuiControllerCommonHudScreen>(
        GuiMap::CommonBattleHud, ShowDialogOptions::DefaultScreenOption, ResourcesContextsMap::CommonUi,
        {.controllerInitParams = params});
    screen->SetKills(1, true);
    screen->SetKills(2, true);
    // The new count isn't written at once. Both kills fall within the wait, so the counter goes
    // straight from 0 to 2 and a single sound plays for the pair.
    EXPECT_EQ(TextOf("Kills/Count"), "0");
    Run(0.5F);
    EXPECT_EQ(TextOf("Kills/Count"), "2");
    EXPECT_THAT(sound.played, ElementsAre(UISoundEventTypes::PlayerKill));

    auto& glow = screen->RectScreenHitVisualizer();
    // The two hits differ in side and in size: 100,000 from the left under key 1 and 100 from the
    // right under key 2. After 0.7 seconds only the big one may still be listed, and a second
    // later its glow must have gone too.
    glow.VisualizeHit(1, 100'000, {-20, 0, 0});
    glow.VisualizeHit(2, 100, {20, 0, 0});
    Run(0.7F);
    EXPECT_THAT(glow.Model().HitDict.Keys(), ElementsAre(1));
    EXPECT_GT(Part("ToTheLeft").Get<CanvasGroup>().Alpha(), Part("ToTheRight").Get<CanvasGroup>().Alpha());
    Run(1);
    EXPECT_EQ(Part("ToTheLeft").Get<CanvasGroup>().Alpha(), 0);
    // Passing false makes the number appear without waiting, so it can be read with no Run in
    // between. The count must also be able to go down, here from 4 to 0.
    screen->SetDead(4, false);
    screen->SetDead(0, false);
    EXPECT_EQ(TextOf("Deaths/Count"), "0") << "a spectator may turn to a player who has lost no robot";
    screen->Close();
}

TEST_F(HudParts, ATargetThatIsDeadAlreadyGetsNoCard) {
    robot.AddCharacter({});
    // Death is recorded on the server twin while the aim and the character are on client entities,
    // so the card has to look up the twin by id to learn of it.
    twin.AddDead({});
    observer.AddAimTarget({RobotId});
    ModelsComponentContainer model;
    GuiTargetPlayerInfoWidget card(model, resources, container.Resolve<ILocalizationManager>());
    card.Sync(contexts, observer);
    EXPECT_FALSE(model.Get<ModelComponentBool>("active").Value.Value());
}

TEST_F(HudParts, AHealingStationsMarkerBindsAllItsIds) {
    const GuiHealingStationInfoWidget widget(Union::Union, resources);
    Show("use: UI/Battle/CommonHud/HealingStationMarker", widget.ComponentContainer());
    EXPECT_THAT(UnboundIds(View()), IsEmpty());
}

TEST_F(HudParts, AWeaponsInfoDimsAndSpinsWhileItReloads) {
    // A small layout written here stands in for the real one, with just the parts that the view
    // binds, so the test doesn't depend on the shipped screen.
    Show(R"(
CanvasGroup: {}
WeaponInfoView: {name: "@Name", reloading: "@Spinner", ammo: "@Ammo", capacity: "@Clip", ammoProgress: "@Bar", canvasGroup: "@"}
children: [{name: Name, Label: {}}, {name: Spinner, Label: {}}, {name: Ammo, Label: {}}, {name: Clip, Label: {}}, {name: Bar, Image: {}}]
)",
         std::make_shared<ModelsComponentContainer>());
    auto& info = View().Get<WeaponInfoView>();
    // A capacity of 0 must give an empty bar; dividing 3 by 0 would not give a usable fill.
    info.UpdateData("Gun", false, 3, 0, false);
    EXPECT_EQ(Part("Bar").Get<Image>().FillAmount(), 0);
    info.UpdateData("Gun", true, 3, 4, false);
    // The spinner's character depends on the time that has passed, so the expected glyph belongs
    // to exactly this half second.
    Run(0.5F);
    EXPECT_EQ(TextOf("Ammo") + "/" + TextOf("Clip") + TextOf("Spinner"), "3/4▂");
    EXPECT_EQ(View().Get<CanvasGroup>().Alpha(), 0.5F);
}

TEST_F(HudParts, AStandingWarningStaysUntilItIsCleared) {
    const auto screen = Open<GuiControllerGameMessagesScreen>(GuiMap::GameMessagesScreen);
    auto& warnings = screen->GameMessages().SuperImportantMessages;
    warnings.Add("announcer_widget_leave_danger_zone", GuiMap::GameMessages::SuperImportantMessageType1);
    // Ten seconds is long enough for an ordinary news line to disappear, as the marker test below
    // shows, so a headline still visible now is not on such a timer.
    Run(10);
    EXPECT_EQ(TextOf("Headlines/Text"), "Leave the danger zone!");
    EXPECT_GT(Part("Headlines").Children().front()->Get<CanvasGroup>().Alpha(), 0.5F);
    warnings.Add("", GuiMap::GameMessages::SuperImportantMessageType1);
    Run(0.1F);
    EXPECT_THAT(Part("Headlines").Children(), IsEmpty());
}

TEST_F(HudParts, MarkersKeepOutOfTheNewsWhileThereIsAny) {
    const auto screen = Open<GuiControllerGameMessagesScreen>(GuiMap::GameMessagesScreen);
    const auto shelters = [this] { return world.Get<MarkerShelters>().Areas(); };
    EXPECT_THAT(shelters(), IsEmpty()) << "no news";
    screen->GameMessages().NotImportantMessages.Add("The enemy took beacon A", GuiMap::GameMessages::EnemyMessageType1);
    Run(0.5F);
    // This has to be an ASSERT, since front() on an empty list below would be undefined behaviour.
    ASSERT_THAT(shelters(), testing::SizeIs(1));
    const Rect news = RectTransform::Of(*Part("News").FindDescendant("Text")).ScreenRect();
    EXPECT_TRUE(shelters().front().Contains(news.Center())) << "the message is sheltered";
    Run(10);
    EXPECT_THAT(Part("News").Children(), IsEmpty());
    EXPECT_THAT(shelters(), IsEmpty()) << "the news has gone";
}

// Adds the message system and a running team match to the stage, with the local player as actor 1
// in team B and an enemy as actor 2 in team A.
class Announcements : public HudParts {
protected:
    Announcements() {
        room.GameMode = Model::GameMode::TeamDeathMatch;
        // The thresholds are looked up by game mode. The game added below is "tdm", so 60 and 30
        // apply, and the 45 of the other mode must never be announced.
        settings.remainingTimeMessages = {{"tdm", {60, 30}}, {"br", {45}}};
        system.emplace(contexts, gui, container.Resolve<ILocalizationManager>(), settings, room);
        contexts.client().SetLocalPlayer({RukActorId(1)});
        game.AddGame({.id = {},
                      .gameMode = "tdm",
                      .map = {},
                      .metaDataReceived = true,
                      .initialDataReceived = true,
                      .roomLeaguesDivisionIndex = {}});
        game.AddGameState({GameStates::Battle});
    }
    // Tears the system down while the contexts, the room and the screens it works with still
    // exist; members are destroyed only after this body.
    ~Announcements() override { system->TearDown(); }

    // Also runs during construction, to initialise the two actors below, so it may use only the
    // base class and members declared above them.
    ServerEntity& AddActor(int id, Team team) {
        ServerEntity& actor = server.CreateEntity();
        actor.AddActor({RukActorId(id)});
        actor.AddTeam({team});
        actor.AddMechCount({3});
        actor.AddKills({});
        return actor;
    }

    /// What can be read there after the system has run for so long.
    std::vector<std::string> After(float seconds, std::string_view place = "Headlines") {
        // Time passes in slices of 0.1 seconds, so After(0.1F) is exactly one pass: 0 is below 0.1
        // and the next value is not. Events are destroyed after each pass, so that the system sees
        // each of them once, and only then does the stage run.
        for (float passed = 0; passed < seconds; passed += 0.1F) {
            system->Execute();
            contexts.events().DestroyAllEntities();
            Run(0.1F);
        }
        EXPECT_THAT(UnboundIds(View()), IsEmpty());
        std::vector<std::string> texts;
        for (const Label* label : Part(place).FindAllInChildren<Label>()) {
            texts.push_back(label->Text());
        }
        return texts;
    }

    // The system writes its findings here, and a test reads them back. Declared before the system,
    // the room also outlives it.
    GameRoomInfo room;
    GameSettings settings;
    std::optional<GameMessagesHudSystem> system;
    ServerEntity& game = server.CreateEntity();
    ServerEntity& me = AddActor(1, Team::B);
    ServerEntity& enemy = AddActor(2, Team::A);
};

TEST_F(Announcements, ImportantOnesWaitTheirTurnAndComeOnce) {
    // The time stays the same for the whole test and 120 - 100 = 20 is below both thresholds, so
    // both announcements are due together. Only the queue spreads them out, at 1, 6 and 10
    // seconds, and the last check proves that they don't repeat.
    game.AddGameTime({100, 120});
    enemy.ReplaceMechCount({1});
    EXPECT_THAT(After(1), ElementsAre("The enemy is down to its last robot"));
    EXPECT_THAT(After(5), ElementsAre("60 seconds left"));
    EXPECT_THAT(After(4), ElementsAre("30 seconds left"));
    EXPECT_THAT(After(4), IsEmpty());
}

TEST_F(Announcements, OnlyChangesOfOwnerAreNewsAndOnlyTheNewestThree) {
    ServerEntity& beacon = server.CreateEntity();
    beacon.AddBeacon({1});
    beacon.AddName({"A"});
    // Neither the owner found at first sight nor the loss of an owner counts as news; only a team
    // taking the beacon does.
    for (const Maybe<Team> owner : {Some(Team::A), Maybe<Team>()}) {
        beacon.ReplaceBeaconState({0, owner, {}});
        EXPECT_THAT(After(0.1F, "News"), IsEmpty());
    }
    for (const Team owner : {Team::A, Team::B, Team::A, Team::B}) {
        beacon.ReplaceBeaconState({0, owner, {}});
        After(0.1F);
    }
    // Four captures were made and the first, by the enemy, has been pushed out. These texts read
    // the same in both directions, so the check doesn't settle which end the newest is on.
    EXPECT_THAT(After(0.1F, "News"), ElementsAre("Beacon A captured", "The enemy took beacon A", "Beacon A captured"));
    EXPECT_THAT(After(5, "News"), IsEmpty());
}

TEST_F(Announcements, MapEventsAreToldFromThePlayersSide) {
    contexts.events().CreateEntity().AddBossDefeatedEvent({RukActorId(2)});
    EXPECT_THAT(After(1), ElementsAre("The enemy has destroyed the boss"));
    // The winner's team is also stored in the room, not just announced.
    EXPECT_EQ(room.Poi, Team::A);

    ServerEntity& zone = server.CreateEntity();
    zone.AddContestZoneState({.State = ContestZoneStateComponent::ZoneState::Contest});
    zone.AddContestZoneScore({});
    // Only the player's team B has points, so the zone's end must be told as the player's own
    // success.
    zone.contestZoneScore().score[Team::B] = 2;
    const float top = Part("Headlines").Position().y;
    EXPECT_THAT(After(4), IsEmpty());
    // A contested zone brings no headline of its own, but the headlines must move down while it
    // lasts; a smaller y is lower on the screen.
    EXPECT_LT(Part("Headlines").Position().y, top);
    zone.contestZoneState().State = ContestZoneStateComponent::ZoneState::Ending;
    EXPECT_THAT(After(1), ElementsAre("Your team took the zone"));
}

} // namespace
} // namespace Qel::Lumo::Client
