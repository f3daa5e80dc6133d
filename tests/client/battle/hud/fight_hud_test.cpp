/*
 * Plays real battles and compares what the HUD shows with the state of the room that hosts them.
 * The truth is read from RoomState and HostedRoom, while Ecs holds what the client knows of it, so
 * most comparisons wait a little through ExpectSoon or RunUntil. Tests enter a battle, spawn or
 * place robots, act through keys, damage or kills, and then read texts, sizes, outlines and
 * sheltered areas. Values that must agree within one frame are read together, with no time run
 * between them.
 */
#include <gmock/gmock.h>

#include "client/battle/hud/bars/marker_shelters.h"
#include "client/core/settings/player_settings.h"
#include "client/gui/registry/gui_map.h"
#include "client/scene/hud_queries.h"
#include "client/scene/outline.h"
#include "client/scene/outline_target_system.h"
#include "client/support/battle_screens.h"
#include "platform/assets/assets.h"
#include "platform/graphics/renderable.h"
#include "platform/navigation/navigation.h"
#include "platform/ui/canvas.h"
#include "platform/ui/image.h"
#include "platform/ui/label.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/ui_system.h"
#include "shared/abilities/ability_components.h"
#include "shared/abilities/cooldown_components.h"
#include "shared/camera/camera_components.h"
#include "shared/combat/damage_utils.h"
#include "shared/damage/health_components.h"
#include "shared/entities/core_components.h"
#include "shared/loadout/ability_description.h"
#include "shared/physics/transform_components.h"
#include "shared/players/player_components.h"
#include "shared/rules/beacon_components.h"
#include "shared/rules/game_components.h"
#include "shared/rules/statistic_components.h"
#include "shared/simulation/room.h"
#include "shared/teams/game_utils.h"
#include "shared/teams/team_utils.h"
#include "shared/views/view_controller.h"
#include "shared/weapons/aim_components.h"
#include "shared/weapons/balance_components.h"
#include "shared/weapons/weapon_components.h"

namespace Qel::Lumo::Client {
namespace {

using testing::Contains;
using testing::IsEmpty;
using Texts = std::vector<std::string>;

// Adds to the battle stage the ways of reading the screen and of arranging robots that these tests
// share.
class FightHud : public BattleScreens {
protected:
    // The room's own entity behind one the client shows, found by their common identity. The
    // result is dereferenced unchecked, so the entity must still exist in the room.
    ServerEntity& InRoom(const ClientEntity& entity) { return *RoomState().FindEntity(entity.entityIdentity().value); }
    ServerEntity& ActorInRoom() { return *RoomState().FindActor(Actor()->actor().ActorId); }

    /// What can be read at or below an object.
    static Texts ShownTexts(const SceneObject& root) {
        Texts texts;
        for (const Label* label : root.FindAllInChildren<Label>()) {
            // A label can be active and yet invisible, when a group above it has been faded out.
            // An alpha of exactly 0 on one of the groups is enough to leave the text out, while a
            // half faded text still counts as shown.
            const auto groups = label->Object().FindAllInParents<CanvasGroup>();
            if (label->Object().IsActiveInHierarchy() && std::ranges::count(groups, 0, &CanvasGroup::Alpha) == 0) {
                texts.push_back(label->Text());
            }
        }
        return texts;
    }
    Texts ShownTexts(const char* view, std::string_view path) { return ShownTexts(Part(view, path)); }

    /// The room runs a little ahead of what is shown.
    void ExpectSoon(const char* view, std::string_view path, const std::function<std::string()>& expected) {
        // The expected text is a function because the room moves on during the wait: it is worked
        // out again at each try, for up to a second. One whole label must equal it, so "12" is not
        // found in "120".
        EXPECT_TRUE(RunUntil([&] { return std::ranges::count(ShownTexts(view, path), expected()) > 0; }, 1))
            << path << " shows " << Join(", ", ShownTexts(view, path)) << " and not " << expected();
    }

    /// Icons that a model names are not checked when the content loads.
    void ExpectCompleteScreens() {
        // Inactive images are looked at as well, so an icon missing from a part not shown at the
        // moment is also found.
        ExpectFinishedLook();
        for (const Image* image : World().FindAll<Image>(Inactive::Include)) {
            if (image->GetSprite().IsIcon()) {
                EXPECT_NO_THROW(World().Get<UiSystem>().RequireIcon(image->GetSprite().name));
            }
        }
    }

    void Hurt(const ClientEntity& victim, const ClientEntity& attacker, std::uint32_t amount) {
        // The damage is dealt in the hosted room and reaches the client from there. It is credited
        // to the attacker's first weapon, so the attacker must have one. Victim and attacker may
        // be the same robot.
        DamageRequest damage;
        damage.sourceActorId = attacker.ownerId().Value;
        damage.sourceId = attacker.weaponsCollection().weapons.front()->entityIdentity().value;
        damage.targetId = victim.entityIdentity().value;
        damage.damageKind = DamageKind::Kinetic;
        damage.hitsCount = 1;
        damage.damageAmount = amount;
        DamageUtils::DoDamage(HostedRoom().World(), damage);
    }

    /// Puts the player's robot down near one enemy after another, until the crosshair rests on one.
    ClientEntity& Hunt() {
        // Up to 50 rounds over all the bots, with half a second between rounds for robots to
        // appear or to walk into the open.
        for (int attempt = 0; attempt < 50; ++attempt) {
            for (const ServerEntity& actor : Ecs().server().GetGroup(ServerMatcher::Bot)) {
                const ClientEntity* robot = HudQueries::FindRobotOf(Ecs(), &actor);
                // The order of the conditions counts. A bot may have no robot, allies are of no
                // use, and AimsFromNearby comes last because it moves the player's robot and lets
                // time run.
                if (robot && TeamUtils::IsEnemy(actor, *Actor()) && AimsFromNearby(robot->position().value)) {
                    // Returns what the crosshair rests on, which may be another enemy than the one
                    // approached.
                    return *Ecs().client().FindEntity(Robot()->aimTarget().id);
                }
            }
            RunFor(0.5F);
        }
        throw TimeoutException("No enemy came into the crosshair");
    }

    bool AimsFromNearby(Vector3 place) {
        // The spot lies 20 back from the target along the camera's level heading, so the camera
        // looks at the target without being turned. It must have walkable ground within 1, or this
        // enemy is given up.
        const auto stand = World().Get<Navigation>().NearestPoint(place - Normalized(Eye().Forward().WithY(0)) * 20, 1);
        if (!stand) {
            return false;
        }
        ClientEntity& robot = *Ref<ClientEntity>(Robot());
        // Set one unit above the ground point. The view is moved along with the entity, so that
        // the robot is seen at the new place at once.
        robot.ReplacePosition({*stand + Vector3::Up});
        ViewControllerCompanion::FindView(robot)->Transform().SetPosition(robot.position().value);
        RunFor(0.5F);
        // The robot is looked up again in each try, as it can die while time runs. A target counts
        // once the aim has settled on it, not when it is first noticed.
        return RunUntil([this] { return Robot() && Robot()->hasAimTarget() && Robot()->isAimPointFocused(); }, 0.5F);
    }

    std::set<const ClientEntity*> OutlinedRobots() {
        // A set, because a robot is drawn in several pieces and should count once.
        std::set<const ClientEntity*> robots;
        for (const Renderable* renderer : World().FindAll<Renderable>(Inactive::Include)) {
            if (renderer->Object().Layer() == OutlineRendererFeature::Layer) {
                robots.insert(
                    ClientEntityUtil::FindViewEntityInParent(renderer->Object(), &ClientEntity::hasCharacter));
            }
        }
        return robots;
    }

    ClientEntity& SpawnInvulnerable() {
        ClientEntity& robot = Spawn();
        // The flag is set in the room, where damage is decided. Bots can then shoot at the player
        // for as long as a test lasts.
        InRoom(robot).isInvulnerable(true);
        return robot;
    }

    /// Puts a robot `metres` ahead of the player's robot along the camera's heading, and `sideways` across it.
    void PlaceAhead(ClientEntity& robot, float metres, float sideways) {
        // The heading is made level before it is given length 1, so looking up or down does not
        // shorten the distance. Its cross product with Up is then also of length 1, which makes
        // `sideways` a distance in metres.
        const Vector3 ahead = Normalized(Eye().Forward().WithY(0));
        const Vector3 place = Robot()->position().value + ahead * metres + Cross(Vector3::Up, ahead) * sideways;
        robot.ReplacePosition({place});
        // The view is placed too, so that one frame is enough to show the robot there.
        ViewControllerCompanion::FindView(robot)->Transform().SetPosition(place);
    }

    /// The robots of the bots on the other side, or on ours.
    std::vector<ClientEntity*> BotRobots(bool enemies) {
        std::vector<ClientEntity*> robots;
        for (const ServerEntity& actor : Ecs().server().GetGroup(ServerMatcher::Bot)) {
            if (const ClientEntity* robot = HudQueries::FindRobotOf(Ecs(), &actor);
                robot != nullptr && TeamUtils::IsEnemy(actor, *Actor()) == enemies) {
                // Looked up again by identity to get an entity that the tests may move. Bots
                // without a robot at this moment are left out, so callers check how many they got.
                robots.push_back(Ecs().client().FindEntity(robot->entityIdentity().value));
            }
        }
        return robots;
    }

    /// A deathmatch with the player standing, a second in: the bots' robots of one side.
    std::vector<ClientEntity*> StandAmongBots(bool enemies) {
        Enter({.map = "VezavidTerminal_TDM", .mode = "tdm"});
        StartBattle();
        SpawnInvulnerable();
        RunFor(1);
        return BotRobots(enemies);
    }
};

// The battle is long and nobody steers the robot, hence the invulnerable one. Scores, time, robots
// left and beacons are compared again and again while the bots fight.
TEST_F(FightHud, TheTopPanelAgreesWithTheRoomThroughoutBothModes) {
    for (const auto& [map, mode, panel] : {std::tuple("Suburb", "br", GuiMap::BeaconsTopPanelScreen),
                                           {"Suburb_TDM", "tdm", GuiMap::TdmTopPanelScreen}}) {
        SCOPED_TRACE(mode);
        Enter({.map = map, .mode = mode});
        StartBattle();
        SpawnInvulnerable();
        const Team ours = Actor()->team().value;
        const Team theirs = TeamUtils::GetEnemyTeam(ours);
        const auto scoreOf = [this](Team team) {
            return GameStateServerContextExtensions::GetTeamScore(RoomState(), team);
        };
        // Beacon points travel at half precision.
        const auto showsScore = [&](const char* label, Team team) {
            // A score may be off by about a thousandth. The 990 makes the slack reach a full point
            // at a score of 10, as (10 + 990) / 1000 is 1, while a score of 0 must be shown
            // exactly.
            const int error = std::abs(std::stoi(Part(panel, label).Get<Label>().Text()) - scoreOf(team));
            return error <= (scoreOf(team) + 990) / 1000;
        };
        const auto robotsLeft = [this](Team team) {
            std::size_t count = 0;
            for (const ServerEntity& actor : RoomState().GetGroup(ServerMatcher::MechCount)) {
                // An actor without a team adds nothing.
                count += actor.hasTeam() && actor.team().value == team ? actor.mechCount().value : 0;
            }
            return count;
        };
        const auto pips = [&](const char* row) {
            const SceneObject& players = Part(panel, row);
            // Each player in the row has one image that is not a pip, so the number of players is
            // taken off. Two players with 4 images each would make 8 - 2 = 6 pips.
            return players.FindAllInChildren<Image>().size() - players.Children().size();
        };

        for (int check = 0; check < 12; ++check) {
            // Twelve checks 3 s apart cover more than half a minute of battle in each mode.
            RunFor(3);
            EXPECT_TRUE(RunUntil([&] { return showsScore("OurScore", ours) && showsScore("TheirScore", theirs); }, 1));
            ExpectSoon(panel, "Time", [&] {
                return TimeSpan::FromSeconds(*HudQueries::FindTimeToEnd(HostedRoom().World())).ToString(R"(mm\:ss)");
            });
            EXPECT_TRUE(RunUntil(
                [&] { return pips("Allies") == robotsLeft(ours) && pips("Enemies") == robotsLeft(theirs); }, 1));
            for (const ServerEntity& beacon : RoomState().GetGroup(ServerMatcher::BeaconState)) {
                // Beacon ids start at 1 and the badges at 0, in the same order.
                const SceneObject& badge = *Part(panel, "Beacons").Children().at(beacon.beacon().id - 1);
                EXPECT_EQ(ShownTexts(badge), Texts{beacon.name().name});
                EXPECT_TRUE(RunUntil(
                    [&] {
                        // Both marks are compared with the owner, so a beacon that belongs to
                        // nobody must show neither.
                        return badge.FindDescendant("Ours")->IsActive() == (beacon.beaconState().owner == ours) &&
                               badge.FindDescendant("Theirs")->IsActive() == (beacon.beaconState().owner == theirs);
                    },
                    1));
            }
            ExpectCompleteScreens();
        }
        // Without a single point the comparisons above would have held for two zeros, so the
        // battle must have scored.
        EXPECT_NE(scoreOf(ours) + scoreOf(theirs), 0);
    }
}

TEST_F(FightHud, ABeaconRushScoreOfFiveDigitsIsShownWholeBesideItsBar) {
    Enter({.map = "Suburb", .mode = "br"});
    StartBattle();
    for (const auto& [score, bar] : {std::pair("OurScore", "OurBar"), {"TheirScore", "TheirBar"}}) {
        // The most that a score's half precision carries, above any map's points to win.
        Label& label = Part(GuiMap::BeaconsTopPanelScreen, score).Get<Label>();
        // No time runs between here and the measuring, so the panel has no chance to write the
        // real score over the text.
        label.SetText("65504");
        const RectTransform& place = label.Object().Get<RectTransform>();
        const Rect text = place.ScreenRect();
        const Rect beside = Part(GuiMap::BeaconsTopPanelScreen, bar).Get<RectTransform>().ScreenRect();
        EXPECT_LE(label.ContentSize(Axis::X), place.Size().x + 0.5F) << score << " is cut";
        EXPECT_EQ(label.ShownSize(), label.FontSize()) << score << " is shrunk";
        // The score may lie on either side of its bar, but the two must not share any width.
        EXPECT_TRUE(text.Max().x < beside.x || beside.Max().x < text.x) << score << " lies on its bar";
    }
}

TEST_F(FightHud, EveryRobotShowsItsHealthAndAmmunitionAndObeysTheKeys) {
    for (const char* dropTeam : {"vezavid_assault", "hermit_assault", "empyreal_assault"}) {
        Enter({.dropTeam = dropTeam});
        StartBattle();
        for (const int slot : {1, 2}) {
            const ClientEntity& robot = Spawn(slot);
            SCOPED_TRACE(robot.character().id.ToString());
            // Three quarters of the health the room knows, dealt by the robot to itself. What is
            // left is then read from the room and not calculated, so it does not matter how the
            // damage is applied.
            Hurt(robot, robot, InRoom(robot).health().value * 3 / 4);
            ExpectSoon(GuiMap::HpBarsPanelScreen, "Bars", [&] { return ToText(InRoom(robot).health().value); });
            // The first robot is spawned with no deaths and the second after one, since the pass
            // ends with a kill: slot 1 shows 0 and slot 2 shows 1.
            ExpectSoon(GuiMap::CommonBattleHud, "Deaths", [&] { return ToText(slot - 1); });

            const ClientEntity& weapon = *robot.weaponsCollection().weapons.front();
            const SceneObject& card = *Part(GuiMap::WeaponGroupHudPanel, "Weapons").Children().front();
            // The button is held until a round has been spent and then released, so that the clip
            // comes to rest and the card can agree with the room.
            Devices().FeedButton(MouseButton::Left, true);
            ASSERT_TRUE(RunUntil([&] { return weapon.weaponClip().rounds < weapon.weaponBalance().clipSize; }, 3));
            Devices().FeedButton(MouseButton::Left, false);
            ExpectSoon(GuiMap::WeaponGroupHudPanel, "Weapons",
                       [&] { return ToText(InRoom(weapon).weaponClip().rounds); });
            // A weapon that may shoot while it reloads is left out, as its card is not expected to
            // say that it is reloading.
            if (!weapon.weaponBalance().reloadAllowsShoot) {
                RunFor(1);
                Press(KeyCode::R);
                EXPECT_THAT(ShownTexts(card), Contains("Reloading"));
                // The card's texts must be the full clip and nothing else, so the word for
                // reloading has to be gone too.
                EXPECT_TRUE(
                    RunUntil([&] { return ShownTexts(card) == Texts{ToText(weapon.weaponBalance().clipSize)}; }));
            }

            // The button's texts together with how far its gauge is filled. Abilities show their
            // use differently, and a change in either is enough below.
            const auto abilityLook = [this] {
                const SceneObject& button = Part(GuiMap::WeaponGroupHudPanel, "Abilities");
                return std::pair(ShownTexts(button), button.FindDescendant("Gauge")->Get<Image>().FillAmount());
            };
            const auto ready = abilityLook();
            Press(KeyCode::Space);
            EXPECT_TRUE(RunUntil([&] { return abilityLook() != ready; }, 1));
            ExpectCompleteScreens();

            // The death closes the weapons panel at once, and it makes the next slot's count of
            // deaths come out right.
            Kill(robot);
            EXPECT_EQ(View(GuiMap::WeaponGroupHudPanel), nullptr);
        }
    }
}

TEST_F(FightHud, ACooldownCountsDownWithTheRoom) {
    // No bots, so nothing can kill the robot or disturb the cooldown while it is timed.
    Enter({.hasBots = false, .dropTeam = "empyreal_assault"});
    const ClientEntity& brawler = Spawn(2);
    const ServerEntity& ability = *RoomState().FindEntity(brawler.characterAbilityIndex().Abilities.front());
    Press(KeyCode::Space);
    ASSERT_TRUE(RunUntil([&] { return ability.hasSimpleCooldown(); }));
    // Stops with a second or less to go. ExpectSoon can take up to a second and reads the
    // component in each try, so the cooldown must not run out while it waits.
    for (; ability.hasSimpleCooldown() && ability.simpleCooldown().currentTime > 1; RunFor(2)) {
        ExpectSoon(GuiMap::WeaponGroupHudPanel, "Abilities",
                   [&] { return ToText(SaturatingCast(std::ceil(ability.simpleCooldown().currentTime))); });
    }
    // At most a second was left, so after two the key's name must be the button's one text again.
    RunFor(2);
    EXPECT_EQ(ShownTexts(GuiMap::WeaponGroupHudPanel, "Abilities"), Texts{"Space"});
}

TEST_F(FightHud, EveryRobotsAbilityButtonHasAnIconOfTheIconFont) {
    Enter({.hasBots = false});
    Assets& assets = World().Get<Assets>();
    int abilities = 0;
    for (const std::string& path : assets.List("Characters")) {
        // Abilities are read from the characters' templates, so none has to be spawned and robots
        // that no drop team here uses are covered as well.
        for (const IAbilityDescription* ability : assets.Template(path).FindAllInChildren<IAbilityDescription>()) {
            ++abilities;
            const Sprite& icon = ability->BattleHutIcon();
            if (icon.IsIcon()) {
                EXPECT_NO_THROW(World().Get<UiSystem>().RequireIcon(icon.name)) << path;
            }
        }
    }
    // Keeps the test from passing on an empty list of characters.
    EXPECT_GE(abilities, 10);
}

TEST_F(FightHud, TheMarkersOfRobotsSideBySideLieApart) {
    const std::vector<ClientEntity*> allies = StandAmongBots(false);
    ASSERT_GE(allies.size(), 3U);
    for (std::size_t i = 0; i < 3; ++i) {
        // Places them at 30, 30.5 and 31 m ahead and 0, 2 and 4 m across: close enough for their
        // names to crowd, yet at different distances, so that it is clear which is nearest.
        PlaceAhead(*allies[i], 30 + 0.5F * static_cast<float>(i), 2.0F * static_cast<float>(i));
    }
    // A single frame, so that the markers follow the new places before the bots walk away from
    // them.
    RunFor(FrameSeconds);

    std::vector<Rect> plates;
    for (const SceneObject* marker : Part(GuiMap::CommonBattleHud, "Markers").Children()) {
        const SceneObject* plate = marker->FindDescendant("Friend");
        if (marker->IsActive() && plate != nullptr && plate->IsActive()) {
            plates.push_back(plate->Get<RectTransform>().ScreenRect());
        }
    }
    ASSERT_GE(plates.size(), 3U);
    for (std::size_t i = 0; i < plates.size(); ++i) {
        for (std::size_t j = i + 1; j < plates.size(); ++j) {
            // Two plates overlap when they share both width and height. Edges that merely touch do
            // not count.
            const bool overlaps = plates[i].x < plates[j].Max().x && plates[j].x < plates[i].Max().x &&
                                  plates[i].y < plates[j].Max().y && plates[j].y < plates[i].Max().y;
            EXPECT_FALSE(overlaps) << "names " << i << " and " << j << " lie on each other";
        }
    }
}

TEST_F(FightHud, AnEnemysDistanceIsAsWideAsItsTextAndReadsInMetres) {
    const std::vector<ClientEntity*> enemies = StandAmongBots(true);
    ASSERT_GE(enemies.size(), 2U);
    // Three digits are the widest that is shown, before a far one fades out.
    PlaceAhead(*enemies[0], 8, 0);
    // Six metres to the side, so that the near robot does not stand in front of it. The distance
    // is then the root of 100 * 100 + 6 * 6, about 100.2, still three digits.
    PlaceAhead(*enemies[1], 100, 6);
    RunFor(FrameSeconds);

    Texts distances;
    for (const SceneObject* marker : Part(GuiMap::CommonBattleHud, "Markers").Children()) {
        const SceneObject* near = marker->FindDescendant("Near");
        if (!marker->IsActive() || near == nullptr || !near->IsActiveInHierarchy()) {
            continue;
        }
        Label& label = near->FindDescendant("Distance")->Get<Label>();
        distances.push_back(label.Text());
        // Both are needed: a text may be cut off at its full size, or fit because it was made
        // smaller.
        EXPECT_LE(label.ContentSize(Axis::X), label.Object().Get<RectTransform>().Size().x + 0.5F)
            << "\"" << label.Text() << "\" is cut";
        EXPECT_EQ(label.ShownSize(), label.FontSize()) << "\"" << label.Text() << "\" is shrunk";
    }
    // One digit for the robot at 8 m and three for the one at 100 m, so the narrowest and the
    // widest text have both been measured.
    EXPECT_THAT(distances, Contains(testing::MatchesRegex("[0-9] m")));
    EXPECT_THAT(distances, Contains(testing::MatchesRegex("1[0-9][0-9] m")));
}

TEST_F(FightHud, OnlyTheTargetIsOutlinedAndItsDeathIsAnnounced) {
    Enter({.map = "VezavidTerminal_TDM", .mode = "tdm"});
    StartBattle();
    const ClientEntity& robot = SpawnInvulnerable();

    const ClientEntity& target = Hunt();
    const auto isPanelSheltered = [this] {
        const Rect panel =
            Part(GuiMap::CommonBattleHud, "Target").FindDescendant("Bars")->Get<RectTransform>().ScreenRect();
        // One area must contain the whole panel, with half a unit of slack for rounding. Two areas
        // that cover it together would not do.
        return std::ranges::any_of(World().Get<MarkerShelters>().Areas(), [&](const Rect& area) {
            return area.x <= panel.x + 0.5F && area.y <= panel.y + 0.5F && area.Max().x >= panel.Max().x - 0.5F &&
                   area.Max().y >= panel.Max().y - 0.5F;
        });
    };
    EXPECT_TRUE(isPanelSheltered()) << "names over robots keep out of the target's panel";
    CanvasGroup& fading = Part(GuiMap::CommonBattleHud, "Target").Get<CanvasGroup>();
    // The shelters are read right after the alpha is set, with no frame between, so the fading
    // must count at the moment of asking. The alpha is put back for the checks that follow.
    fading.SetAlpha(0);
    EXPECT_FALSE(isPanelSheltered()) << "but not of a panel faded out";
    fading.SetAlpha(1);
    const std::string name = GameUtils::GetName(InRoom(target), HostedRoom().World());
    // Taken from the client's copy and not from the room, because the text is compared at once,
    // without the wait that ExpectSoon gives.
    const std::string health = ToText(Ecs().server().FindEntity(target.entityIdentity().value)->health().value);
    const bool isInRange = HudQueries::IsInRange(Ecs(), robot, target);
    const auto colors = World().Get<Assets>().Load<TargetSelectorSettings>(TargetSelectorSettings::Path);
    // The set holds the target alone, so neither the player's own robot nor another enemy may be
    // outlined.
    EXPECT_EQ(OutlinedRobots(), std::set{&target});
    EXPECT_EQ(OutlineRendererFeature::OutlineColor, isInRange ? colors->inRangeColor : colors->outRangeColor);
    EXPECT_THAT(ShownTexts(GuiMap::CommonBattleHud, "Target"),
                testing::IsSupersetOf(Texts{name, health, isInRange ? "In range" : "Out of range"}));
    // The player's own robot gets no marker with a name, unlike the target, which shows name and
    // distance.
    EXPECT_THAT(ShownTexts(GuiMap::CommonBattleHud, "Markers"), testing::Not(Contains(Actor()->playerName().name)));
    const int metres = RoundToInt(Distance(robot.position().value, target.position().value));
    EXPECT_THAT(ShownTexts(GuiMap::CommonBattleHud, "Markers"), testing::IsSupersetOf({name, Format("{0} m", metres)}));

    // Invulnerability is lifted in the room before the hit, which is far greater than any robot's
    // health. The name was copied earlier, since the message is checked when the target is already
    // dead.
    InRoom(target).isInvulnerable(false);
    Hurt(target, robot, 1'000'000);
    ExpectSoon(GuiMap::GameMessagesScreen, "Kill", [&] { return name; });
    ExpectSoon(GuiMap::CommonBattleHud, "Kills", [] { return "1"; });
    ExpectCompleteScreens();

    // With no robot of one's own there is no target either, so the outline has to go at once,
    // without a frame being run here.
    Kill(robot);
    EXPECT_THAT(OutlinedRobots(), IsEmpty());
    RunFor(4);
    EXPECT_THAT(ShownTexts(GuiMap::GameMessagesScreen, "Kill"), IsEmpty());
}

TEST_F(FightHud, TheFrameClosesOnALockedTargetAndEnemyFireIsPointedAt) {
    Enter({.map = "VezavidTerminal_TDM", .mode = "tdm"});
    // Locking by key is a setting of the player, turned on before the battle starts.
    Service<ManagerPlayerSettings>().SetManualTargetLock(true);
    StartBattle();
    const ClientEntity& robot = SpawnInvulnerable();
    const auto& frame = Part(GuiMap::CommonBattleHud, "AimFrame").Get<RectTransform>();
    // The frame's size with nothing locked, copied because the frame itself changes below.
    const Vector2 restingSize = frame.Size();

    Hunt();
    Press(KeyCode::Tab);
    EXPECT_THAT(ShownTexts(GuiMap::WeaponGroupHudPanel, "Keys"), Contains("Unlock"));
    EXPECT_TRUE(RunUntil(
        [&] {
            // The lock shows in two ways: the frame takes another size and its centre comes within
            // 1 of the target's. The rectangle is asked for first, as it exists only while there
            // is something to aim at.
            return robot.hasAimScreenRect() && frame.Size() != restingSize &&
                   Distance(frame.ScreenRect().Center(), robot.aimScreenRect().AimRect.Center()) < 1;
        },
        2));
    Press(KeyCode::Tab);
    RunFor(2);
    // The sum of two distances is below 1 only if both are: the frame is back to its old size and
    // back at its anchor.
    EXPECT_LT(Distance(frame.Size(), restingSize) + Length(frame.AnchoredPosition()), 1);

    const auto isPointing = [this] {
        return !Part(GuiMap::CommonBattleHud, "Attackers").FindAllInChildren<Image>().empty();
    };
    // Enemies fire when they please, so up to ten waits of 3 s are made. After one in vain the
    // robot is put near an enemy again.
    for (int attempt = 0; attempt < 10 && !RunUntil(isPointing, 3); ++attempt) {
        Hunt();
    }
    EXPECT_TRUE(isPointing());
}

TEST_F(FightHud, ASpectatorSeesTheWatchedPlayersNameAndHealth) {
    Enter();
    StartBattle();
    // Robots are used up one after another until the player has none and spectates. The next slot
    // is the number of deaths plus one, and slot 1 while no death has been counted.
    while (!HudQueries::IsSpectating(Ecs())) {
        Kill(Spawn(ActorInRoom().hasDeaths() ? static_cast<int>(ActorInRoom().deaths().total) + 1 : 1));
    }
    // Asked for anew each time, because the watched robot may die and the camera pass to another
    // during a wait.
    const auto watched = [this] {
        return RoomState().FindEntity(Ecs().client().localPlayerEntity()->spectatorWatchTarget().watchTarget);
    };
    ExpectSoon(GuiMap::HpBarsPanelScreen, "Bars", [&] { return GameUtils::GetName(*watched(), HostedRoom().World()); });
    ExpectSoon(GuiMap::HpBarsPanelScreen, "Bars", [&] { return ToText(watched()->health().value); });
    // The count is the watched player's own and not the spectator's. An actor without the
    // component has not died yet and shows 0.
    ExpectSoon(GuiMap::CommonBattleHud, "Deaths", [&] {
        const ServerEntity& owner = *RoomState().FindActor(watched()->ownerId().Value);
        return ToText(owner.hasDeaths() ? owner.deaths().total : 0);
    });
    // A spectator aims at nothing, so the frame must be hidden, be it by itself or through
    // something above it.
    EXPECT_FALSE(Part(GuiMap::CommonBattleHud, "AimFrame").IsActiveInHierarchy());
    ExpectCompleteScreens();
}

} // namespace
} // namespace Qel::Lumo::Client
