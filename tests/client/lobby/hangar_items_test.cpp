#include "client/app/states/lobby_state.h"
#include "client/battle/camera_render/camera_manager.h"
#include "client/gui/binding/componented_view.h"
#include "client/gui/binding/model_components.h"
#include "client/gui/registry/gui_map.h"
#include "client/lobby/flow/faction_view_service.h"
#include "client/lobby/flow/hangar_model.h"
#include "client/lobby/flow/lobby_container.h"
#include "client/lobby/flow/lobby_fsm.h"
#include "client/lobby/hangar/hangar_view_controller.h"
#include "client/lobby/hangar/meta_character_view.h"
#include "client/meta/player_queries.h"
#include "client/support/running_battle.h"
#include "meta_model/commands/cheat_commands.h"
#include "meta_model/economy/lumo_player.h"
#include "platform/graphics/camera.h"
#include "platform/scene/scene_world.h"
#include "platform/support/ui_driver.h"
#include "shared/simulation/core_components.h"
#include "shared/weapons/weapon_components.h"

namespace Qel::Lumo::Client {
namespace {

using Model::SlotNumber;

constexpr int OutlineLayer = 24;

/// The hangar's robot and weapon screens, reached as a player reaches them: a robot picked on its pad, a slot clicked.
class HangarItems : public RunningBattle {
protected:
    DiContainer& LobbyDi() { return game->Lobby()->Container()->Container(); }
    IHangarViewService& Views() { return LobbyDi().Resolve<IHangarViewService>(); }
    HangarModel& Model() { return LobbyDi().Resolve<HangarModel>(); }
    Model::Faction Faction() { return LobbyDi().Resolve<FactionViewService>().CurrentFaction().Value(); }
    Camera& LobbyCamera() { return LobbyDi().Resolve<IMetaCameraManager>().Camera().Camera(); }

    void EnterHangar() {
        ASSERT_TRUE(RunToLobby());
        LobbyDi().Resolve<LobbyFsm>().ToState(LobbyStateId::HangarState);
        ASSERT_TRUE(RunUntil([this] { return View(GuiMap::HangarScreen) != nullptr; }));
        RunFor(0.3F);
    }

    /// Runs no further than the frame of the click.
    void ClickInTheScene(Vector3 point) {
        const Vector3 screen = LobbyCamera().WorldToScreen(point);
        Testing::UiDriver driver(World(), [this] { game->Frame(FrameSeconds, false); });
        driver.MoveTo({screen.x, screen.y});
        driver.Press();
        driver.Release();
    }

    float CameraDistanceTo(SlotNumber slot) {
        const HangarSceneReferences& references = *LobbyDi().Resolve<ISceneReferencesManager>().HangarSceneReference();
        const Vector3 target = references.GetPlacementForSlot(slot, Settings()).overviewCamera->Object().Position();
        return Distance(LobbyCamera().Object().Position(), target);
    }

    Model::Character RobotIn(SlotNumber slot) {
        const auto& team = Facade().PlayerState().DropTeams.GetSlot(Faction(), slot.Index());
        return Facade().PlayerState().Characters.GetCharacter(*team.TryGetEquipment());
    }

    /// Picks the robot of the slot and waits for its overview.
    void OpenOverview(SlotNumber slot) {
        ClickInTheScene(Views().GetViewEntityBySlot(slot).Object().Position() + Vector3{0, 2, 0});
        RunFor(0.2F);
        ASSERT_TRUE(RunUntil([this] { return View(GuiMap::HangarOverviewSelectedCharacterScreen) != nullptr; }));
        RunFor(0.3F);
    }

    /// Clicks the nth of the cards that a list of a screen shows, in the list's order.
    void ClickCard(const char* screen, std::string_view list, std::size_t index) {
        ASSERT_TRUE(RunUntil([&] { return View(screen) != nullptr; }));
        SceneObject* items = View(screen)->FindDescendant(list);
        ASSERT_NE(items, nullptr) << list;
        ASSERT_LT(index, items->Children().size());
        Testing::UiDriver(World(), [this] {
            game->Frame(FrameSeconds, false);
        }).Click(*Ref<SceneObject>(items->Children()[index]->FindDescendant("Frame")));
        RunFor(0.3F);
    }

    /// The weapons of the robot that the player drops from that slot of the battle's spawn panel.
    std::vector<std::string> WeaponsInBattle(int slotNumber) {
        std::vector<std::string> weapons;
        const ClientEntity& robot = Spawn(slotNumber);
        for (const ClientEntity& part : Ecs().client().GetEntitiesWithParent(robot.entityIdentity().value)) {
            if (part.hasWeapon()) {
                weapons.push_back(part.weapon().id.Value());
            }
        }
        std::ranges::sort(weapons);
        return weapons;
    }

    ModelsComponentContainer& ModelOf(const char* screen) {
        return *View(screen)->Get<GuiViewComponentContainer>().Model();
    }

    /// The objects of a robot's model that are drawn with the outline.
    std::vector<const SceneObject*> Outlined(SlotNumber slot) {
        std::vector<const SceneObject*> outlined;
        const std::function<void(const SceneObject&)> walk = [&](const SceneObject& object) {
            if (object.Layer() == OutlineLayer) {
                outlined.push_back(&object);
            }
            for (const SceneObject* child : object.Children()) {
                walk(*child);
            }
        };
        walk(Views().GetViewEntityBySlot(slot).Object());
        return outlined;
    }
};

TEST_F(HangarItems, APickedRobotShowsItsSlotsAndAChangedWeaponIsOutlinedEquippedAndAnnounced) {
    Start();
    EnterHangar();
    const SlotNumber slot = SlotNumber::ValueOf(1);
    const Model::Character robot = RobotIn(slot);
    // The camera glides to the robot's slot rather than jumping there.
    const float far = CameraDistanceTo(slot);
    ClickInTheScene(Views().GetViewEntityBySlot(slot).Object().Position() + Vector3{0, 2, 0});
    RunFor(FrameSeconds * 3);
    const float between = CameraDistanceTo(slot);
    EXPECT_GT(between, 0.1F);
    EXPECT_LT(between, far);
    ASSERT_TRUE(RunUntil([&] { return CameraDistanceTo(slot) < 0.01F; }, 5));
    OpenOverview(slot);
    EXPECT_EQ(Model().SelectedCharacterId, robot.Id());
    auto& slots = ModelOf(GuiMap::HangarOverviewSelectedCharacterScreen)
                      .Get<ModelComponentDictionaryComponentsContainer>("weapons");
    EXPECT_EQ(slots.Model.Count(), robot.Description().WeaponSlotsForEquipment.size());
    EXPECT_TRUE(Outlined(slot).empty());

    Await(Facade().ExecuteCommand(Model::GrantAllWeaponsCheatCommand{}));
    const int silver = Facade().Wallet().Get(Model::Currencies::Soft);
    const SlotNumber weaponSlot = robot.Description().WeaponSlotsForEquipment.front().Number;
    ClickCard(GuiMap::HangarOverviewSelectedCharacterScreen, "Weapons/Row", 0);
    ASSERT_TRUE(RunUntil([this] { return View(GuiMap::HangarChangeWeaponScreen) != nullptr; }));
    EXPECT_EQ(View(GuiMap::HangarOverviewSelectedCharacterScreen), nullptr);
    EXPECT_EQ(Model().SelectedWeaponSlot, weaponSlot);
    const auto& view = Views().GetViewEntityBySlot(slot).Object().Get<MetaCharacterView>();
    const auto outlinedOnlyIn = [&](const SceneObject& weapon) {
        const std::vector<const SceneObject*> outlined = Outlined(slot);
        return !outlined.empty() && std::ranges::all_of(outlined, [&weapon](const SceneObject* object) {
            for (const SceneObject* at = object; at != nullptr; at = at->Parent()) {
                if (at == &weapon) {
                    return true;
                }
            }
            return false;
        });
    };
    EXPECT_TRUE(outlinedOnlyIn(view.GetWeapon(weaponSlot)));

    // The weapon in the slot comes first and is marked; the second of the list is another of the same weight.
    auto& list = ModelOf(GuiMap::HangarChangeWeaponScreen).Get<ModelComponentDictionaryComponentsContainer>("weapons");
    ASSERT_GE(list.Model.Count(), 2U);
    const std::string chosenKey = std::next(list.Model.begin())->first;
    ClickCard(GuiMap::HangarChangeWeaponScreen, "Weapons/Strip/Items", 1);
    const Model::Weapon chosen =
        Facade().PlayerState().Weapons.GetWeapon(Engine::ItemId::ValueOf(std::stoi(chosenKey)));
    EXPECT_EQ(chosen.Description().Weight, robot.Description().WeaponSlotsForEquipment.front().Weight);
    EXPECT_TRUE(outlinedOnlyIn(view.GetWeapon(weaponSlot))) << "the preview is outlined in place of the old weapon";
    EXPECT_TRUE(ModelOf(GuiMap::HangarChangeWeaponScreen).Get<ModelComponentBool>("canSwitch").Value.Value());

    Click(GuiMap::HangarChangeWeaponScreen, "Actions/Switch");
    ASSERT_TRUE(RunUntil([this] { return View(GuiMap::HangarOverviewSelectedCharacterScreen) != nullptr; }));
    EXPECT_EQ(RobotIn(slot).TryGetWeaponBySlot(weaponSlot), chosen.Id());
    EXPECT_TRUE(Outlined(slot).empty()) << "the outline goes with the screen";
    EXPECT_EQ(Facade().Wallet().Get(Model::Currencies::Soft), silver) << "equipping is free";

    // The next battle arms the robot with it.
    std::vector<std::string> expected;
    const Model::Character equipped = RobotIn(slot);
    for (const Model::CharacterWeaponRef& weapon : equipped.GetEquippedWeapons()) {
        expected.push_back(Facade().PlayerState().Weapons.GetWeapon(weapon.WeaponId).Description().Id.Value());
    }
    std::ranges::sort(expected);
    Click(GuiMap::HangarOverviewSelectedCharacterScreen, "Navigation/Back");
    ASSERT_TRUE(RunUntil([this] { return View(GuiMap::HangarScreen) != nullptr; }));
    Click(GuiMap::HangarScreen, "Battle/Button");
    ASSERT_TRUE(RunUntil([this] { return game->StateName() == "GameState"; }, 60));
    EXPECT_EQ(WeaponsInBattle(slot.Number()), expected);
}

} // namespace
} // namespace Qel::Lumo::Client
