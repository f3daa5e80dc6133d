/*
 * Opens the client's dialogs and loading screens one after another, at two screen sizes, and
 * checks that no text on them is a misfit. SetSize fixes the screen first, then a dialog is
 * opened, Look lets it settle and checks it, and CloseAll clears the stage for the next. When
 * PictureFolder gives a folder, a hidden window is made as well and Look saves a PNG from it;
 * otherwise the same checks run without a display.
 */
#include "client/app/game_content.h"
#include "client/gui/dialogs/application_dialogs.h"
#include "client/gui/dialogs/confirmation_dialogs.h"
#include "client/gui/dialogs/dialog_routines.h"
#include "client/gui/dialogs/disconnect_dialog.h"
#include "client/gui/dialogs/pop_up_dialog.h"
#include "client/support/gui_stage.h"
#include "platform/input/screen.h"
#include "platform/window/display.h"

namespace Qel::Lumo::Client {
namespace {

/// Signs in to nothing.
struct NoGameServices final : ISocialNetworkManager {
    bool IsReady() const override { return true; }
    bool IsAuthenticated() const override { return false; }
    GameEvent<GameEventSimpleArg<bool>>& OnAuthenticated() override { return answer; }
    void Activate() override {}
    void Authenticate(bool) override {}

    // OnAuthenticated hands out a reference to this event, so it lives as long as the service
    // does. Neither Activate nor Authenticate raises it.
    GameEvent<GameEventSimpleArg<bool>> answer;
};

/// The dialogs over the loading screen that start-up shows beneath them, at the smallest and the largest screen that
/// the game supports. With LUMO_PICTURES set to a folder, each is also photographed there.
class Pictures : public GuiStage {
protected:
    /// The loading screens show the robots.
    Pictures() : GuiStage(GameContent()) {}

    using Size = PictureSize;

    // Has to run before Look, which names its files by _size and photographs through _display. The
    // screen mode is set with or without a display, so the layout follows the size either way.
    void SetSize(Size size) {
        if (PictureFolder()) {
            _display.reset();
            // The final 0 keeps a driver that the environment already names. The variable has to
            // be in place before the display below is made.
            setenv("SDL_VIDEODRIVER", "offscreen", 0);
            _display.emplace(world, WindowOptions{.width = size.width, .height = size.height, .hidden = true});
            _display->BeginFrame(0);
        }
        world.Get<Screen>().SetMode({size.width, size.height});
        _size = size;
        player.Frames(2);
    }

    /// Lets the newest dialog come to rest, checks its texts, and photographs the screen.
    void Look(const std::string& name) {
        SCOPED_TRACE(name);
        // A full second passes before the texts are measured, so that an opening animation does
        // not count as a misfit.
        Run(1);
        EXPECT_THAT(MisfitTexts(View()), testing::IsEmpty());
        if (const auto folder = PictureFolder()) {
            // The size in the name keeps the passes apart: "loading" is saved as
            // loading_1280x720.png and then as loading_3840x2160.png.
            _display->Photograph().SavePng(*folder / Format("{0}_{1}x{2}.png", name, _size.width, _size.height));
        }
    }

    // The two frames let the closing take effect before the count. A dialog left behind is
    // reported here, before the next one is opened.
    void CloseAll() {
        gui.CloseAll();
        player.Frames(2);
        EXPECT_EQ(OpenDialogs(), 0);
    }

private:
    Size _size{};
    // Stays empty unless PictureFolder gives a folder, so Look may use it just under that same
    // condition.
    std::optional<Display> _display;
};

// Shows that MisfitTexts does find something, since the sweep below expects it to come back empty.
// Long has a 60 by 20 box for a whole sentence, and Outside sits 80 to the right of the right
// edge.
TEST_F(Pictures, ATextThatCannotShrinkEnoughOrLeavesTheScreenIsAMisfit) {
    SetSize({1280, 720});
    Show(R"(
children:
  - {name: Fits, Rect: {size: [400, 40]}, Label: Deploy}
  - {name: Long, Rect: {size: [60, 20]}, Label: "Choose a robot, then a beacon, and drop"}
  - {name: Outside, Rect: {anchor: Right, at: [80, 0], size: [100, 40]}, Label: Leave}
)",
         std::make_shared<ModelsComponentContainer>());
    // ElementsAre wants exactly these two in this order, so Fits turning up in the list would fail
    // as well.
    EXPECT_THAT(MisfitTexts(View()), testing::ElementsAre(testing::HasSubstr("Long"), testing::HasSubstr("Outside")));
}

TEST_F(Pictures, DialogsAndLoadingScreensKeepTheirTextsInsideAtEverySize) {
    container.BindSingle<NoGameServices>().As<ISocialNetworkManager>();
    for (const Size size : {Size{1280, 720}, Size{3840, 2160}}) {
        SetSize(size);
        const auto loading = Open<GuiControllerLoadingScreen>(GuiMap::LoadingScreens::GetForScene("VezavidTerminal"));
        loading->SetGameMode(Meta::Model::GameMode::BeaconRush);
        loading->SetProgress(0.62F);
        Look("loading");
        CloseAll();

        const auto start = Open<GuiControllerLoadingScreen>(GuiMap::LoadingScreens::InitializationLoadingScreen);
        start->SetProgress(0.3F);
        Look("start");
        // Nothing is closed in between, so the terms are measured and photographed over the start
        // screen.
        Open<GuiControllerGdprDialog>(GuiMap::GdprDialog);
        Look("terms");
        CloseAll();

        Open<GuiControllerLoadingScreen>(GuiMap::LoadingScreens::InitializationLoadingScreen)->SetProgress(0.8F);
        // The extension gives back a routine, so it is the process list that drives this dialog,
        // unlike those opened directly.
        processes->Register(GuiManagerErrorDialogExtensions::ShowDisconnectDialog(gui));
        Look("offline");
        player.Click(Part("Action"));
        CloseAll();

        Open<GuiControllerChangeNickNameDialog>(GuiMap::ChangeNickname)->SetName("Iron Reyes");
        Look("nickname");
        CloseAll();

        const auto blocked = Open<GuiControllerBlockPopUp>(GuiMap::BlockPopUp);
        blocked->SetupWithLocalizationKey("gdpr_title", "error_dialog_accept");
        // Three messages go into one pop-up, to measure it with several texts at once.
        for (const char* message : {"loading_tip_team", "loading_tip_beacons", "loading_tip_cover"}) {
            blocked->AddMessage(message);
        }
        Look("messages");
        CloseAll();

        Open<GuiControllerDisconnectDialog>(GuiMap::DisconnectDialog)->ToCantClickState(5);
        Look("disconnect");
        CloseAll();

        const auto slots = Open<GuiControllerNonAllSlotsAssignedDialog>(GuiMap::NotAllSlotAssignedDialog);
        slots->SetupEmptyCharacterSlot(Meta::Model::SlotNumber::ValueOf(3));
        Look("slots");
        CloseAll();

        processes->Register(GuiManagerErrorDialogExtensions::ShowTutorNotFinishedDialog(gui));
        Look("tutorial");
        player.Click(Part("ToSlots"));
        CloseAll();

        processes->Register(GuiManagerDestroyItemConfirmationExtensions::ShowDestroyItemConfirmationDialog(gui));
        Look("destroy");
        player.Click(Part("Cancel"));
        CloseAll();

        Open<GuiControllerConnectPlatformGamesPopUp>(GuiMap::ConnectPlatformGamesPopUp);
        Look("connect");
        CloseAll();

        Open<GuiControllerEmpty>(GuiMap::ThrobberDialog);
        Look("throbber");
        CloseAll();
    }
}

} // namespace
} // namespace Qel::Lumo::Client
