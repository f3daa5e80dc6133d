/*
 * Opens dialogs through the stage, clicks their buttons and checks that whatever closes leaves
 * nothing behind. The fixture's helpers open a view with its controller, require that no id is
 * unbound, close it by click or by call, and end in one common check for leftovers. Other tests
 * follow the shared input blocker and fade as they move beneath the dialog that needs them, or run
 * routines that wait for a button. Some dialogs close inside their own click event, so controllers
 * have to survive being released there.
 */
#include "client/gui/dialogs/application_dialogs.h"
#include "client/gui/dialogs/confirmation_dialogs.h"
#include "client/gui/dialogs/dialog_routines.h"
#include "client/gui/dialogs/disconnect_dialog.h"
#include "client/gui/dialogs/pop_up_dialog.h"
#include "client/support/gui_stage.h"
#include "support/throws.h"

namespace Qel::Lumo::Client {
namespace {

/// Every sign-in fails, at once.
struct RefusedSignIn final : ISocialNetworkManager {
    bool IsReady() const override { return true; }
    bool IsAuthenticated() const override { return false; }
    GameEvent<GameEventSimpleArg<bool>>& OnAuthenticated() override { return answer; }
    void Activate() override {}
    // Dispatches before it returns, so a dialog that asks for sign-in gets its refusal while still
    // inside its own click handler.
    void Authenticate(bool) override { answer.Dispatch(this, false); }

    GameEvent<GameEventSimpleArg<bool>> answer;
};

class Dialogs : public GuiStage {
protected:
    // Lets frames pass first, so that views due to be destroyed are gone. Inactive widgets are
    // counted too, which means that a prepared view still asleep fails this check and must be
    // dropped beforehand.
    void ExpectNothingLeft() {
        player.Frames();
        EXPECT_EQ(OpenDialogs(), 0);
        EXPECT_TRUE(heldTemplates.empty());
        EXPECT_TRUE(world.FindAll<GUIWidget>(Inactive::Include).empty());
    }

    /// Closes the dialog from inside the event that the button raises, and lets go of its controller there too.
    template <class TController>
    void CloseByClick(
        const char* view, const char* button, GameEvent<> TController::* event,
        std::function<void(TController&)> prepare = [](TController&) {}) {
        SCOPED_TRACE(Format("{0}, {1}", view, button));
        auto dialog = Open<TController>(view);
        // Runs before the frames and the check for unbound ids, because some dialogs have to be
        // filled or have their button enabled before they can be clicked.
        prepare(*dialog);
        player.Frames();
        EXPECT_EQ(UnboundIds(View()), std::vector<std::string>());
        ((*dialog).*event).AddSubscription([&dialog] { GuiHelper::CloseDialog(dialog); });
        player.Click(Part(button));
        ExpectNothingLeft();
    }

    template <class TController>
    void OpenAndClose(const ViewDescription& view) {
        SCOPED_TRACE(view.PathToTemplate());
        const auto dialog = Open<TController>(view);
        EXPECT_EQ(UnboundIds(View()), std::vector<std::string>());
        dialog->Close();
        // The second call shows that closing a closed dialog does nothing.
        dialog->Close();
        ExpectNothingLeft();
    }

    SceneObject& Shared(std::string_view name) {
        return *world.FindFirst<UiSceneObjectReferences>()->Object().FindDescendant(name);
    }

    // Needs the shared object to be active, under the same parent and one or two places lower. Two
    // are allowed because the blocker and the fade can both lie beneath one view: for a view at 5,
    // places 3 and 4 pass and 2 does not.
    bool LiesJustBeneath(std::string_view shared, const SceneObject& view) {
        const SceneObject& object = Shared(shared);
        return object.IsActive() && object.Parent() == view.Parent() && object.SiblingIndex() < view.SiblingIndex() &&
               object.SiblingIndex() >= view.SiblingIndex() - 2;
    }
};

TEST_F(Dialogs, OnlyTheNewerOfTwoBlockingDialogsTakesClicks) {
    // The older one is wider, so that its button is not simply covered.
    const auto older = Open<GuiControllerGdprDialog>(GuiMap::GdprDialog);
    SceneObject& olderView = View();
    SceneObject& olderButton = Part("Accept");
    older->OnNext.AddSubscription([&] { older->Close(); });
    Open<GuiControllerPopUpDialog>(GuiMap::PopUpDialog);
    EXPECT_TRUE(LiesJustBeneath("InputBlocker", View()));

    // The older dialog would close on this click, so a count still at two proves that the blocker
    // took it. Once the newer dialog is gone, the blocker and fade move down and the same button
    // works.
    player.Click(olderButton);
    ASSERT_EQ(OpenDialogs(), 2);
    player.Click(Part("Action"));
    ASSERT_EQ(OpenDialogs(), 1);
    EXPECT_TRUE(LiesJustBeneath("InputBlocker", olderView));
    EXPECT_TRUE(LiesJustBeneath("Fade", olderView));

    player.Click(olderButton);
    EXPECT_FALSE(Shared("InputBlocker").IsActive());
    EXPECT_FALSE(Shared("Fade").IsActive());
    ExpectNothingLeft();
}

TEST_F(Dialogs, OnlyADialogThatBlocksTheRestCountsAsBlocking) {
    const auto screen = Open<GuiControllerPopUpDialog>(GuiMap::PopUpDialog, ShowDialogOptions::DefaultScreenOption);
    EXPECT_FALSE(gui.IsBlockingDialogOpen());
    const auto dialog = Open<GuiControllerGdprDialog>(GuiMap::GdprDialog);
    EXPECT_TRUE(gui.IsBlockingDialogOpen());
    dialog->Close();
    EXPECT_FALSE(gui.IsBlockingDialogOpen());
    Open<GuiControllerGdprDialog>(GuiMap::GdprDialog);
    gui.CloseAll();
    EXPECT_FALSE(gui.IsBlockingDialogOpen());
    ExpectNothingLeft();
}

TEST_F(Dialogs, ClosingAllTakesEveryViewFromTheScreen) {
    Open<GuiControllerLoadingScreen>(GuiMap::LoadingScreens::InitializationLoadingScreen);
    Open<GuiControllerGdprDialog>(GuiMap::GdprDialog);
    Open<GuiControllerPopUpDialog>(GuiMap::PopUpDialog, ShowDialogOptions::ErrorOption);
    gui.CloseAll();
    EXPECT_FALSE(Shared("InputBlocker").IsActive() || Shared("Fade").IsActive());
    ExpectNothingLeft();
}

TEST_F(Dialogs, APreparedViewSleepsUntilADialogTakesItAndTheRestAreDropped) {
    using ResourcesContextsMap::CommonUi;
    gui.PrepareView(GuiMap::PopUpDialog, CommonUi);
    gui.PrepareView(GuiMap::PopUpDialog, CommonUi);
    EXPECT_EQ(gui.PreparedViewsCount(GuiMap::PopUpDialog, CommonUi), 2);
    EXPECT_EQ(gui.PreparedViewsCount(GuiMap::GdprDialog, CommonUi), 0);
    // Both prepared copies exist but are inactive, so the plain search below finds none. Opening
    // must then wake the first of these very objects, which is why addresses are compared, and
    // leave the other prepared.
    const std::vector<GUIWidget*> prepared = world.FindAll<GUIWidget>(Inactive::Include);
    ASSERT_EQ(prepared.size(), 2U);
    EXPECT_TRUE(world.FindAll<GUIWidget>().empty());

    const auto dialog = Open<GuiControllerPopUpDialog>(GuiMap::PopUpDialog);
    EXPECT_EQ(&View(), &prepared.front()->Object());
    EXPECT_TRUE(View().IsActiveInHierarchy());
    EXPECT_EQ(UnboundIds(View()), std::vector<std::string>());
    EXPECT_EQ(gui.PreparedViewsCount(GuiMap::PopUpDialog, CommonUi), 1);
    dialog->Close();
    gui.DropPreparedViews();
    ExpectNothingLeft();
}

TEST_F(Dialogs, TheBlockerFollowsTheFrontMostLayerNotTheNewestDialog) {
    const auto error = Open<GuiControllerEmpty>(GuiMap::InputBlocker, ShowDialogOptions::ErrorOption);
    SceneObject& errorView = View();
    EXPECT_FALSE(Shared("Fade").IsActive());
    Open<GuiControllerPopUpDialog>(GuiMap::PopUpDialog);
    // The error dialog was opened first but lies on a layer in front, so it keeps the blocker,
    // while the fade goes to the pop-up, the one that asks for it. The pop-up therefore takes no
    // clicks until the error closes.
    EXPECT_TRUE(LiesJustBeneath("InputBlocker", errorView));
    EXPECT_TRUE(LiesJustBeneath("Fade", View()));

    player.Click(Part("Action"));
    EXPECT_EQ(OpenDialogs(), 2);
    error->Close();
    player.Click(Part("Action"));
    ExpectNothingLeft();
}

TEST_F(Dialogs, EveryShippedViewBindsAndClosesFromItsOwnClick) {
    using Connect = GuiControllerConnectPlatformGamesPopUp;
    using Destroy = GuiControllerDestroyItemConfirmationPopUp;
    using Disconnect = GuiControllerDisconnectDialog;
    using Gdpr = GuiControllerGdprDialog;
    using Nickname = GuiControllerChangeNickNameDialog;
    using Slots = GuiControllerNonAllSlotsAssignedDialog;
    // Must be bound before the Connect case runs: its pop-up closes as a result of the refused
    // sign-in.
    container.BindSingle<RefusedSignIn>().As<ISocialNetworkManager>();

    CloseByClick(GuiMap::PopUpDialog, "Action", &GuiControllerPopUpDialog::OnActionButtonClicked);
    // The controller type is written out because a lambda is not a std::function, and the compiler
    // cannot deduce TController from it. With the type given, the lambda is simply converted.
    CloseByClick<GuiControllerBlockPopUp>(GuiMap::BlockPopUp, "Action", &GuiControllerBlockPopUp::OnActionButtonClicked,
                                          [](auto& dialog) { dialog.AddMessage("gdpr_title"); });
    CloseByClick(GuiMap::ChangeNickname, "Accept", &Nickname::OnAccept);
    CloseByClick(GuiMap::ChangeNickname, "Dismiss", &Nickname::OnCancel);
    CloseByClick(GuiMap::ConnectPlatformGamesPopUp, "Cancel", &Connect::OnPopUpClose);
    CloseByClick(GuiMap::ConnectPlatformGamesPopUp, "Connect", &Connect::OnPopUpClose);
    CloseByClick(GuiMap::GdprDialog, "Accept", &Gdpr::OnNext);
    CloseByClick(GuiMap::GdprDialog, "Privacy", &Gdpr::OnGdprClick);
    CloseByClick(GuiMap::GdprDialog, "Terms", &Gdpr::OnEulaClick);
    CloseByClick(GuiMap::NotAllSlotAssignedDialog, "ToSlots", &Slots::OnClickToSlots);
    CloseByClick(GuiMap::TutorialIsNotFinishedDialog, "ToBattle", &Slots::OnClickToBattle);
    CloseByClick(GuiMap::DestroyItemConfirmationPopUp, "Close", &Destroy::OnBackClick);
    CloseByClick("UI/Influencers/GuiInfluencersDialog", "Back", &GuiControllerInfluencersDialog::OnBack);
    for (const char* view : {GuiMap::DisconnectDialog, GuiMap::MetaDisconnectDialog}) {
        CloseByClick<Disconnect>(view, "Action", &Disconnect::OnClick, &Disconnect::AllowClick);
    }

    for (const char* view : {GuiMap::ThrobberDialog, GuiMap::InputBlocker, GuiMap::TornBackgroundDialog}) {
        OpenAndClose<GuiControllerEmpty>(view);
    }
    OpenAndClose<GuiControllerVersionScreen>(GuiMap::VersionScreen);
    OpenAndClose<GuiControllerLoadingScreen>(GuiMap::LoadingScreens::InitializationLoadingScreen);
    for (const char* scene :
         {"VezavidTerminal", "VezavidTerminal_TDM", "Suburb", "Suburb_TDM", "Canyon_2", "VezavidTutorial"}) {
        OpenAndClose<GuiControllerLoadingScreen>(GuiMap::LoadingScreens::GetForScene(scene));
    }
}

TEST_F(Dialogs, APopUpSoundsOnceAndStaysIfToldTo) {
    const auto popUp =
        GuiControllerPopUpDialogCompanion::ShowPopup(gui, "error_dialog_title", "no such key", "dialog_later");
    // Without this the first click would close the pop-up, and the second could not be counted.
    // The one sound in the journal belongs to the opening.
    popUp->AutoClose = false;
    int clicks = 0;
    popUp->OnActionButtonClicked.AddSubscription([&] { ++clicks; });
    Run(0.3F);
    EXPECT_EQ(TextOf("Title"), "Error");
    EXPECT_EQ(TextOf("Message"), "no such key");
    EXPECT_EQ(sound.played, std::vector{UISoundEventTypes::Popup});

    player.Click(Part("Action"));
    player.Click(Part("Action"));
    EXPECT_EQ(clicks, 2);
    popUp->Close();
    ExpectNothingLeft();
    // The test still holds the controller after its view is gone, so writing to it must do no
    // harm.
    popUp->SetInfo("A closed dialog", "can still be", "written to");
}

TEST_F(Dialogs, RoutinesWaitForTheirButtonThenCallBackAndClose) {
    using namespace GuiManagerErrorDialogExtensions;
    using GuiManagerDestroyItemConfirmationExtensions::ShowDestroyItemConfirmationDialog;
    std::string answers;
    // Runs one routine from opening to answer: half a second lets the dialog appear, and the
    // frames after the click let the routine wake, call back and close. A failed assertion here
    // leaves the lambda alone, and the test goes on.
    const auto answer = [&](Routine routine, const char* button) {
        processes->Register(std::move(routine));
        Run(0.5F);
        ASSERT_EQ(OpenDialogs(), 1);
        player.Click(Part(button));
        player.Frames();
        ExpectNothingLeft();
    };
    answer(ShowErrorDialog(gui, "a", "b", "c", [&] { answers += "error "; }), "Action");
    answer(ShowDisconnectDialog(gui), "Action");
    answer(ShowTutorNotFinishedDialog(gui, [&] { answers += "tutor "; }), "ToSlots");
    for (const char* button : {"Cancel", "Destroy"}) {
        answer(ShowDestroyItemConfirmationDialog(gui, [&](bool destroy) { answers += ToText(destroy); }), button);
    }
    EXPECT_EQ(answers, "error tutor FalseTrue");

    // Its owner gone before an answer, the dialog goes with the routine.
    processes->Register(ShowTutorNotFinishedDialog(gui, [&] { answers += "tutor "; }));
    Run(0.5F);
    ASSERT_EQ(OpenDialogs(), 1);
    // Drops the waiting routine before any button is clicked. The dialog has to go with it, and
    // the answers stay as they were because no callback may run.
    processes->UnInit();
    ExpectNothingLeft();
    EXPECT_EQ(answers, "error tutor FalseTrue");
}

TEST_F(Dialogs, TheDisconnectButtonWaitsForItsCountdown) {
    const auto dialog = Open<GuiControllerDisconnectDialog>(GuiMap::DisconnectDialog);
    int clicks = 0;
    dialog->OnClick.AddSubscription([&] { ++clicks; });
    // After 1.5 of 3 seconds the remaining 1.5 is shown rounded up as 2, and the click is ignored.
    // Another 1.6 makes 3.1 seconds in all, past the end, so the next click counts.
    dialog->ToCantClickState(3);
    Run(1.5F);
    EXPECT_EQ(TextOf("Seconds"), "2");
    player.Click(Part("Action"));
    EXPECT_EQ(clicks, 0);
    Run(1.6F);
    player.Click(Part("Action"));
    EXPECT_EQ(clicks, 1);
}

TEST_F(Dialogs, TypedTextReachesTheControllerCutToWholeCharacters) {
    const auto nickname = Open<GuiControllerChangeNickNameDialog>(GuiMap::ChangeNickname);
    player.Click(Part("Name"));
    player.Type("Железный Дровосек из страны Оз");
    // The limit counts characters and not bytes: 8 + 1 + 8 + 1 + 2 = 20 remain, though the
    // Cyrillic letters take two bytes each in UTF-8.
    EXPECT_EQ(nickname->NickName(), "Железный Дровосек из");
    nickname->Close();

    const auto room = Open<GuiControllerInfluencersDialog>("UI/Influencers/GuiInfluencersDialog");
    room->OnStart.AddSubscription([&] { room->Close(); });
    // No room has been typed yet, so Start must not raise OnStart, which would close the dialog.
    // After typing it does, and the id comes back in capitals.
    player.Click(Part("Start"));
    ASSERT_EQ(OpenDialogs(), 1);
    EXPECT_EQ(TextOf("Region/Caption"), "EN");
    player.Click(Part("Room"));
    player.Type("abc");
    player.Click(Part("Start"));
    EXPECT_EQ(room->RoomId(), "ABC");
    ExpectNothingLeft();
}

TEST_F(Dialogs, EveryBattleSceneLoadsUnderItsOwnName) {
    const std::pair<const char*, const char*> titles[] = {
        {"VezavidTerminal", "Vezavid Terminal"},
        {"VezavidTerminal_TDM", "Vezavid Terminal"},
        {"Suburb", "Suburb"},
        {"Suburb_TDM", "Suburb"},
        {"VezavidFoundry", "Vezavid Foundry"},
    };
    for (const auto& [scene, title] : titles) {
        const auto screen = Open<GuiControllerLoadingScreen>(GuiMap::LoadingScreens::GetForScene(scene));
        EXPECT_EQ(TextOf("Title"), title) << scene;
        screen->Close();
        ExpectNothingLeft();
    }
}

TEST_F(Dialogs, TheLoadingScreenNeverRoundsUpToDone) {
    const auto screen = Open<GuiControllerLoadingScreen>(GuiMap::LoadingScreens::GetForScene("unknown"));
    screen->SetProgress(0.999F);
    screen->SetGameMode(Meta::Model::GameMode::BeaconRush);
    // 0.999 would round to 100 per cent but must be cut to 99. The "<" straight after the number
    // rules out any decimals. The unknown scene gets the same title as VezavidTerminal.
    EXPECT_TRUE(TextOf("Percent").starts_with("99<"));
    EXPECT_EQ(TextOf("Mode"), "Mode: Beacon Rush");
    EXPECT_EQ(TextOf("Title"), "Vezavid Terminal");
}

TEST_F(Dialogs, OneThatFailsOrClosesWhileOpeningLeavesNothing) {
    const auto wrongModel = std::make_shared<ModelsComponentContainer>();
    // Puts a component of the wrong type under an id that the view uses, so binding fails halfway
    // through opening. The cause arrives as the inner exception of the one thrown.
    wrongModel->Bool("version");
    try {
        gui.CreateDialog<GuiControllerEmpty>(GuiMap::VersionScreen, ShowDialogOptions::ModalDialog,
                                             ResourcesContextsMap::CommonUi, {.model = wrongModel});
        FAIL();
    } catch (const Exception& error) {
        EXPECT_TRUE(MessageOf(error.InnerException()).ends_with("Got model of type ModelComponentBool"));
    }
    EXPECT_EQ(Testing::ThrownMessage([&] { return Open<GuiControllerEmpty>("UI/Kit/Panel"); }),
              "Requested view type not found at widget.");
    EXPECT_EQ(Testing::ThrownMessage([&] { return Open<GuiControllerEmpty>(""); }),
              "Requested widget can not be null or empty");

    struct Shy final : GuiControllerShooterBase<ModelsComponentContainer> {
        // Closes while the dialog is still being opened. The check after it also covers the failed
        // openings above, none of which may leave a widget or a held template.
        void CustomInit() override { Close(); }
    };
    Open<Shy>(GuiMap::InputBlocker);
    ExpectNothingLeft();
}

} // namespace
} // namespace Qel::Lumo::Client
