/*
 * Checks squads at three depths. The first fixture feeds member lists straight into the squad
 * widget and reads the result from its model. The invite dialog is then tried with made-up
 * invitations and names. The later fixtures run the whole lobby against an in-process server:
 * invented players act through the server's lobby interface, the game runs on until the change
 * arrives, and the open views' models are compared with the expected text. Waiting before reading
 * is the rule there, since a change made on the server side needs game time to reach the squad
 * manager and the views.
 */
#include "base/clock.h"
#include "client/app/lobby_container.h"
#include "client/app/states/lobby_state.h"
#include "client/gui/binding/componented_view.h"
#include "client/gui/binding/model_components.h"
#include "client/gui/core/gui_manager_companion.h"
#include "client/gui/registry/gui_map.h"
#include "client/gui/registry/player_icon_provider.h"
#include "client/lobby/flow/lobby_fsm.h"
#include "client/lobby/main/squad_debug_dialog.h"
#include "client/lobby/main/squad_dialogs.h"
#include "client/lobby/main/squad_widget.h"
#include "client/meta/player_facade.h"
#include "client/support/gui_stage.h"
#include "client/support/pictured_game.h"
#include "meta_engine/server/testkit/test_kit_gateway_transport.h"
#include "meta_model/commands/cheat_commands.h"
#include "meta_model/economy/lumo_player.h"
#include "platform/support/ui_driver.h"
#include "platform/ui/label.h"
#include "platform/ui/text/rich_text.h"
#include "platform/ui/theme.h"
#include "shared/matchmaking/game_room_info.h"
#include "shared/matchmaking/squads/squad_member_data_key.h"

namespace Qel::Lumo::Client {
namespace {

using Engine::PlayerId;
using Shared::SquadInviteIncome;
using Shared::SquadMember;

/// Every nick has the same colour.
struct PlainIcons final : IPlayerIconProvider {
    Color GetByNick(std::string_view) const override { return Color::White; }
};

/// The widget over its model alone.
class SquadWidget : public GuiStage {
protected:
    SquadWidget() { widget->Init(gui.Factory()); }
    // The destructor's body runs before the members are destroyed, so the widget is taken down
    // while `icons` and `owners`, which it was given, still exist.
    ~SquadWidget() override { widget->Uninit(); }

    ModelsComponentContainer& Model() const { return widget->SubModel(); }
    const ModelComponentDictionaryComponentsContainer& Cards() const {
        return Model().Get<ModelComponentDictionaryComponentsContainer>("playersContainer");
    }
    // Keys are the cards' positions written as text, "0" first, and not the players' ids.
    std::vector<std::string> CardKeys() const { return Cards().Model.Keys(); }
    // With two arguments a flag of one card is read, with one argument a flag of the widget
    // itself. The card must be among the present keys.
    bool Flag(const std::string& card, const std::string& id) const {
        return Cards().Model[card]->Get<ModelComponentBool>(id).Value.Value();
    }
    bool Flag(const std::string& id) const { return Model().Get<ModelComponentBool>(id).Value.Value(); }
    std::string Text(const std::string& card, const std::string& id) const {
        return Cards().Model[card]->Get<ModelComponentText>(id).TextOrEmpty();
    }
    /// The ids that a click on each card's kick button names.
    std::vector<std::string> KickAll() const {
        // Every card is clicked, empty ones and the local player's own included, so an id is in
        // the result just when the widget turned that click into a kick. The handler writes to a
        // local vector, which is why the subscription has an aggregator of this call and doesn't
        // go into `owners`.
        std::vector<std::string> kicked;
        SubscribeAggregator listening;
        listening.ListenEvent(widget->OnKickPlayerClicked, [&](const GameEventSimpleArg<PlayerId>& player) {
            kicked.push_back(player.Value.Value());
        });
        for (const auto& [key, card] : Cards().Model) {
            card->Get<ModelComponentClicked>("kickPlayerButton").OnEvent.Dispatch(nullptr);
        }
        return kicked;
    }

    // The third name is empty on purpose: it gives the first-letter case something without
    // letters.
    const std::vector<SquadMember> three{SquadMember(PlayerId("ann"), "Ann"), SquadMember(PlayerId("bob"), "Bob"),
                                         SquadMember(PlayerId("cid"), "")};
    PlainIcons icons;
    SubscribeAggregator owners;
    // Declared after `icons` and `owners` because members are constructed in the order of
    // declaration and the widget takes both.
    const std::shared_ptr<GuiControllerSquadWidget> widget = std::make_shared<GuiControllerSquadWidget>(icons, owners);
};

TEST_F(SquadWidget, AloneTheLeaderHasEmptyCardsToInviteWithAndNoWayToLeave) {
    // One member and a size of 5 give five cards, one filled and four empty. The third argument is
    // the leader and the fourth the local player. "Ü" takes two bytes in UTF-8, so the letter on
    // the card has to be cut by character and not by byte.
    widget->SetSquadInfo({SquadMember(PlayerId("ann"), "Ünal")}, 5, PlayerId("ann"), PlayerId("ann"));
    EXPECT_THAT(CardKeys(), testing::ElementsAre("0", "1", "2", "3", "4"));
    EXPECT_EQ(Text("0", "nicknameLetter"), "Ü");
    EXPECT_TRUE(Flag("0", "isLeader"));
    EXPECT_FALSE(Flag("0", "canBeKicked"));
    EXPECT_FALSE(Flag("hasLeaveButton"));
    EXPECT_TRUE(Flag("isSquadActionsAvailable"));
    int invites = 0;
    owners.ListenEvent(widget->OnInvitePlayerClicked, [&] { ++invites; });
    // The first and the last of the empty cards stand for those between them; one click on each
    // makes the two invites counted below.
    for (const std::string& empty : {"1", "4"}) {
        EXPECT_FALSE(Flag(empty, "hasPlayer"));
        Cards().Model[empty]->Get<ModelComponentClicked>("inviteButton").OnEvent.Dispatch(nullptr);
    }
    EXPECT_EQ(invites, 2);
}

TEST_F(SquadWidget, OnlyTheLeaderKicksAndOnlyOthers) {
    struct Case {
        const char* local;
        std::vector<std::string> kickable;
    };
    // The leader stays "ann" while the local player changes. As "ann", three clicks name "bob" and
    // "cid" and her own card names nobody; as "bob", the same three clicks name nobody. Both
    // passes use one widget, so the second also shows that the kicks offered in the first are
    // withdrawn.
    for (const Case& test : {Case{"ann", {"bob", "cid"}}, Case{"bob", {}}}) {
        SCOPED_TRACE(test.local);
        widget->SetSquadInfo(three, 5, PlayerId("ann"), PlayerId(test.local));
        EXPECT_EQ(KickAll(), test.kickable);
        EXPECT_TRUE(Flag("hasLeaveButton"));
        EXPECT_TRUE(Flag("0", "isLeader"));
        EXPECT_FALSE(Flag("1", "isLeader"));
    }
}

TEST_F(SquadWidget, ACardLeftEmptyKicksNobodyAndASmallerSquadDropsTheRest) {
    widget->SetSquadInfo(three, 5, PlayerId("ann"), PlayerId("ann"));
    // A name without letters has no first letter.
    EXPECT_EQ(Text("2", "nicknameLetter"), "");
    // Cards "1" and "2" held Bob and the nameless member a moment ago and now stay as empty cards,
    // while "3" and "4" go because the size drops from 5 to 3. A click on a reused card must not
    // name the player who was there before.
    widget->SetSquadInfo({three[0]}, 3, PlayerId("ann"), PlayerId("ann"));
    EXPECT_THAT(CardKeys(), testing::ElementsAre("0", "1", "2"));
    EXPECT_THAT(KickAll(), testing::IsEmpty());
    EXPECT_FALSE(Flag("1", "hasPlayer"));
}

TEST_F(SquadWidget, AViewOnlyCopyOffersNothingAndCountsFriends) {
    widget->SetSquadInfo(three, 5, PlayerId("ann"), PlayerId("ann"));
    // Three members had given the widget a leave button and its actions; the view-only state has
    // to take both away again without new squad info.
    widget->SetViewOnlyState(true);
    EXPECT_FALSE(Flag("hasLeaveButton"));
    EXPECT_FALSE(Flag("isSquadActionsAvailable"));
    // Zero is still written as the text "0"; it is the separate flag that tells the view whether
    // there are friends to show.
    widget->SetFriendsOnline(0);
    EXPECT_FALSE(Flag("hasFriendsOnline"));
    EXPECT_EQ(Model().Get<ModelComponentText>("playersOnline").TextOrEmpty(), "0");
    widget->SetFriendsOnline(3);
    EXPECT_TRUE(Flag("hasFriendsOnline"));
}

TEST(SquadInviteDialog, CountsTheWholeSecondsAndTheShareLeft) {
    // Time that moves only by hand keeps the invitation's age exactly as the case says, from its
    // creation through both calculations.
    ManualClock clock;
    const ScopedClock scoped(clock);
    struct Case {
        double createdSecondsAgo;
        int seconds;
        float progress;
    };
    // Each invitation lives 60 seconds. An age of 57.5 leaves 2.5, shown as 2, and 56.5 leaves
    // 3.5, shown as 4: a half goes to the even neighbour, while the progress keeps the unrounded
    // 2.5 / 60. An age of 61 would leave -1 and is held at 0. An age of -5, a creation time ahead
    // of the clock, would leave 65, more than the whole life, and counts as 0 too and not as full.
    for (const Case& test :
         {Case{30, 30, 0.5F}, Case{57.5, 2, 2.5F / 60}, Case{56.5, 4, 3.5F / 60}, Case{61, 0, 0}, Case{-5, 0, 0}}) {
        SCOPED_TRACE(test.createdSecondsAgo);
        const SquadInviteIncome invite{{1},
                                       Engine::LobbyId("squad"),
                                       clock.UtcNow() - TimeSpan::FromSeconds(test.createdSecondsAgo),
                                       TimeSpan::FromSeconds(60),
                                       PlayerId("ann"),
                                       "Ann"};
        EXPECT_EQ(GuiControllerSquadInviteDialog::RemainingSeconds(invite), test.seconds);
        EXPECT_FLOAT_EQ(GuiControllerSquadInviteDialog::RemainingProgress(invite), test.progress);
    }
}

TEST_F(SquadWidget, TheInvitersNameIsShownAsItIsInBold) {
    auto dialog = Open<GuiControllerSquadInviteDialog>(GuiMap::SquadInviteDialog);
    // The name carries markup that would end the bold and enlarge the rest if it were taken as
    // tags.
    dialog->InitMessage("</b><size=800%>Rex");
    Run(0.1F);
    const std::string shown = Part("Card/Message").Get<Label>().Text();
    std::string bold;
    // The label's text is parsed as rich text again, so what is compared is what a reader would
    // see. The bold pieces are joined because the name may come back in several runs; a scale
    // other than 1 in any run would mean that the size tag had worked.
    for (const TextRun& run : ParseRichText(shown, 20, Theme())) {
        EXPECT_EQ(run.marks.scale, 1.0F);
        if (run.marks.bold) {
            bold += run.text;
        }
    }
    EXPECT_EQ(bold, "</b><size=800%>Rex");
    dialog->Close();
}

/// The lobby in this process, where invented players act through the in-process server's lobby. With LUMO_PICTURES
/// set to a folder the game has a window of LUMO_PICTURE_SIZE ("1280x720" unless told) and photographs the squad.
class Squads : public PicturedGame {
protected:
    // A fatal failure in here makes GoogleTest skip the test's body, so each test can count on the
    // main screen, the opened squads and the three profiles.
    void SetUp() override {
        Start();
        ASSERT_TRUE(RunToLobbyState("MainScreenState"));
        // Squads open with the meta tutorial and a league division.
        Model::SetupPlayerCommand veteran;
        veteran.FinishMetaTutor = true;
        veteran.SuppressLevelUpPopups = true;
        Await(Facade().ExecuteCommand(veteran));
        Await(Facade().ExecuteCommand(Model::LeaguesApplyMarksCheatCommand{{}, 14}));
        // The lobby calls further down pass bare ids; the names that the roster and the search
        // show come from these profiles, which is why they are set before anyone acts. "AB12" is
        // the one that is looked up by its tag.
        for (const auto& [id, name] : {std::pair("1", "RedRex"), std::pair("2", "SkySea"), std::pair("AB12", "Ada")}) {
            Gateway().SetExternalPlayerPublicProfile(PlayerId(id), name, true, {});
        }
    }

    Engine::TestKitGatewayTransport& Gateway() { return Service<Engine::TestKitGatewayTransport>(); }
    const Engine::TestKitLobbyExternalApi& Others() { return Gateway().LobbyExternalApi(); }
    PlayerId Me() { return Facade().CurrentPlayerId(); }
    ISquadManager& Manager() { return Service<ISquadManager>(); }
    DiContainer& LobbyDi() { return game->Lobby()->Container()->Container(); }

    // An ASSERT in a helper leaves just the helper, not the test that called it; a caller that
    // must stop as well wraps the call in ASSERT_NO_FATAL_FAILURE.
    void EnterHangar() {
        LobbyDi().Resolve<LobbyFsm>().ToState(LobbyStateId::HangarState);
        ASSERT_TRUE(RunUntil([this] { return View(GuiMap::HangarScreen) != nullptr; }));
        RunFor(0.3F);
    }

    // The view must be open: the pointer from `View` is null for one that isn't shown, and it is
    // dereferenced here unchecked.
    ModelsComponentContainer& ModelOf(const char* view) {
        return *View(view)->Get<GuiViewComponentContainer>().Model();
    }

    /// The names on the hangar's squad widget, the leader marked with a star and a ready member with a tick.
    ModelsComponentContainer& WidgetModel() {
        // The widget's model is nested in the hangar's. It is looked up on each call, so a hangar
        // that was left and entered again is read through its current model.
        return *ModelOf(GuiMap::HangarScreen)
                    .Get<GuiModelComponentSubComponentContainer>("squadWidget")
                    .ComponentContainer.Value();
    }

    // Cards are joined in their order, each followed by a space, the last one too. A leader
    // RedRex, a ready player Ann and three empty cards read "RedRex* Ann+ _ _ _ ", and expected
    // strings need that final space.
    std::string Roster() {
        std::string roster;
        for (const auto& [key, card] :
             WidgetModel().Get<ModelComponentDictionaryComponentsContainer>("playersContainer").Model) {
            if (!card->Get<ModelComponentBool>("hasPlayer").Value.Value()) {
                roster += "_ ";
                continue;
            }
            roster += card->Get<ModelComponentText>("nicknameTooltip").TextOrEmpty();
            roster += card->Get<ModelComponentBool>("isLeader").Value.Value() ? "*" : "";
            roster += card->Get<ModelComponentBool>("isReadyToBattle").Value.Value() ? "+" : "";
            roster += " ";
        }
        return roster;
    }

    std::string BattleButton() {
        return ModelOf(GuiMap::HangarScreen).Get<ModelComponentText>("battleButtonText").TextOrEmpty();
    }
    // Gives an empty text while no pop-up is open, so it can serve as a condition to wait on from
    // before the pop-up appears.
    std::string PopUpTitle() {
        return View(GuiMap::PopUpDialog) == nullptr
                   ? ""
                   : ModelOf(GuiMap::PopUpDialog).Get<ModelComponentText>("title").TextOrEmpty();
    }

    /// From the hangar's squad widget, by an empty card's invite button.
    void OpenAddPlayerDialog() {
        // Card "1" is empty only as long as the local player is alone, so this has to be called
        // before anybody joins.
        EnterHangar();
        WidgetModel()
            .Get<ModelComponentDictionaryComponentsContainer>("playersContainer")
            .Model["1"]
            ->Get<ModelComponentClicked>("inviteButton")
            .OnEvent.Dispatch(nullptr);
        ASSERT_TRUE(RunUntil([this] { return View(GuiMap::AddSquadPlayerDialog) != nullptr; }));
    }

    /// RedRex's squad, which invites the local player.
    void InvitedByRedRex() {
        // RedRex's squad has to exist before he can invite into it. A later invitation in the same
        // test calls `InvitePlayer` directly and leaves the creation out.
        Others().Create(PlayerId("1"), {}, {}, 5);
        Others().InvitePlayer(PlayerId("1"), Me());
        ASSERT_TRUE(RunUntil([this] { return View(GuiMap::SquadInviteDialog) != nullptr; }));
    }

    void JoinRedRex() {
        InvitedByRedRex();
        Click(GuiMap::SquadInviteDialog, "Card/Actions/Accept");
        // The closed dialog and the known squad are separate effects of accepting, and both are
        // waited for. The half second after them lets the widget fill, since callers compare the
        // roster at once.
        ASSERT_TRUE(RunUntil([this] {
            return View(GuiMap::SquadInviteDialog) == nullptr && Manager().TryGetCurrentSquad() != nullptr;
        }));
        RunFor(0.5F);
    }
};

TEST_F(Squads, AnAcceptedInvitationFillsTheWidgetAndAKickSaysSo) {
    EnterHangar();
    // A player without a squad is shown as the leader of a squad of one.
    EXPECT_EQ(Roster(), Format("{0}* _ _ _ _ ", Facade().PlayerState().Name()));
    JoinRedRex();
    EXPECT_EQ(Roster(), Format("RedRex* {0} _ _ _ ", Facade().PlayerState().Name()));
    EXPECT_EQ(BattleButton(), "Ready");
    // For a member who isn't the leader this button switches his readiness, and its text then
    // offers the way back.
    Click(GuiMap::HangarScreen, "Battle/Button");
    const std::string ready = Format("RedRex* {0}+ _ _ _ ", Facade().PlayerState().Name());
    ASSERT_TRUE(RunUntil([&] { return Roster() == ready; })) << Roster();
    EXPECT_EQ(BattleButton(), "Not ready");

    // The first id is the one who acts and the second the one who is put out.
    Others().Kick(PlayerId("1"), Me());
    ASSERT_TRUE(RunUntil([this] { return PopUpTitle() == "Out of the squad"; }));
    // The lobby's server refuses the kicked player a look at the squad, and notes it.
    log.TakeErrors("Player is not a member of lobby");
    EXPECT_EQ(Roster(), Format("{0}* _ _ _ _ ", Facade().PlayerState().Name()));
    EXPECT_EQ(BattleButton(), "To battle");
}

TEST_F(Squads, TheOneWhoInheritsTheSquadIsToldAndTheLeaverIsGone) {
    EnterHangar();
    JoinRedRex();
    Others().Leave(PlayerId("1"));
    ASSERT_TRUE(RunUntil([this] { return PopUpTitle() == "You lead the squad"; }));
    // The roster alone would look the same after a kick. The button tells the two apart: "Start
    // the search" belongs to a squad that still exists, with one member, and "To battle" to a
    // player without one.
    EXPECT_EQ(Roster(), Format("{0}* _ _ _ _ ", Facade().PlayerState().Name()));
    EXPECT_EQ(BattleButton(), "Start the search");
}

TEST_F(Squads, ADeclinedOrExpiredInvitationClosesItsDialog) {
    EnterHangar();
    InvitedByRedRex();
    Photograph("squad_invite");
    Click(GuiMap::SquadInviteDialog, "Card/Actions/Decline");
    ASSERT_TRUE(RunUntil([this] { return View(GuiMap::SquadInviteDialog) == nullptr; }));
    EXPECT_THAT(Manager().GetIncomeInvites(), testing::IsEmpty());

    // The same player invites again, so a declined invitation must not block the next.
    Others().InvitePlayer(PlayerId("1"), Me());
    ASSERT_TRUE(RunUntil([this] { return View(GuiMap::SquadInviteDialog) != nullptr; }));
    // No button is touched this time, so the dialog has to go by itself when the invitation runs
    // out. The limit of 40 must stay above the invitation's life.
    ASSERT_TRUE(RunUntil([this] { return View(GuiMap::SquadInviteDialog) == nullptr; }, 40));
    EXPECT_EQ(Manager().TryGetCurrentSquad(), nullptr);
}

TEST_F(Squads, ARejectionOfTheLocalSquadsInvitationIsShown) {
    // The event is raised on the manager by hand, with no squad and no invitation behind it, so
    // what is tested is the answer to the event and not the way to it.
    Manager().OnOutcomeInviteRejected.Raise(
        {Engine::LobbyId("squad"), PlayerId("1"), TimeSpan::FromSeconds(30), nullptr});
    ASSERT_TRUE(RunUntil([this] { return PopUpTitle() == "Invitation declined"; }));
}

// The widgets' own fault: a member who came while no hangar had been opened started a routine nowhere, and a hangar
// that was left had its widget written to.
TEST_F(Squads, MembersWhoComeWhileNoHangarIsShownAreSeenInTheNextOne) {
    Await(Manager().CreateSquad());
    Others().Join(PlayerId("1"), {});
    ASSERT_TRUE(RunUntil([this] { return Manager().TryGetCurrentSquad()->MembersCount() == 2; }));
    EnterHangar();
    // The hangar is left and its view is gone before the next changes, so they arrive when there
    // is a past widget but none on screen.
    LobbyDi().Resolve<LobbyFsm>().ToState(LobbyStateId::MainScreenState);
    ASSERT_TRUE(RunUntil([this] { return View(GuiMap::HangarScreen) == nullptr; }));
    Others().Join(PlayerId("2"), {});
    Others().Leave(PlayerId("1"));
    ASSERT_TRUE(RunUntil([this] { return Manager().TryGetCurrentSquad()->MembersCount() == 2; }));
    // The squad counts two both before and after SkySea takes RedRex's place, so the wait above
    // may end before either change has arrived. This extra second gives them time to come in.
    RunFor(1);
    EnterHangar();
    EXPECT_EQ(Roster(), Format("{0}* SkySea _ _ _ ", Facade().PlayerState().Name()));
}

TEST_F(Squads, APlayerFoundByTagIsInvitedIntoANewSquad) {
    ASSERT_NO_FATAL_FAILURE(OpenAddPlayerDialog());
    auto& search = ModelOf(GuiMap::AddSquadPlayerDialog).Get<ModelTextInputComponent>("search");
    // The dialog shows the squad too, without its actions.
    const SharedModels copy = ModelOf(GuiMap::AddSquadPlayerDialog)
                                  .Get<GuiModelComponentSubComponentContainer>("squadWidget")
                                  .ComponentContainer.Value();
    EXPECT_TRUE(copy->Get<ModelComponentBool>("visible").Value.Value());
    EXPECT_FALSE(copy->Get<ModelComponentBool>("isSquadActionsAvailable").Value.Value());
    const auto found = [&] {
        return ModelOf(GuiMap::AddSquadPlayerDialog).Get<ModelComponentBool>("hasFoundPlayers").Value.Value();
    };
    // Nothing typed, the player's own tag and a tag that nobody has must each leave the list
    // empty.
    for (const std::string& text : {std::string(""), "#" + Me().Value(), std::string("#zz99")}) {
        search.IntentTextChange.Dispatch(nullptr, text);
        Click(GuiMap::AddSquadPlayerDialog, "Search/Find");
        RunFor(0.5F);
        EXPECT_FALSE(found()) << text;
    }
    // Typed in small letters for a player registered as "AB12": the search goes by the tag without
    // regard to case.
    search.IntentTextChange.Dispatch(nullptr, std::string("#ab12"));
    Click(GuiMap::AddSquadPlayerDialog, "Search/Find");
    ASSERT_TRUE(RunUntil(found));
    Photograph("squad_add_player");
    Click(GuiMap::AddSquadPlayerDialog, "Found/Viewport/Items/SquadPlayerRow(Clone)/Invite");
    // There was no squad until now; the first invitation also creates one, so both the squad and
    // its single outgoing invitation are waited for.
    ASSERT_TRUE(RunUntil([this] {
        const Shared::SquadView squad = Manager().TryGetCurrentSquad();
        return squad && squad->GetSquadOutcomeInvites().size() == 1;
    }));
    EXPECT_EQ(Manager().TryGetCurrentSquad()->OwnerId(), Me());
    // The row's key is "f_" and the id as it was registered, not as it was typed.
    const SharedModels row = ModelOf(GuiMap::AddSquadPlayerDialog)
                                 .Get<ModelComponentDictionaryComponentsContainer>("foundPlayersContainer")
                                 .Model["f_AB12"];
    EXPECT_TRUE(row->Get<ModelComponentBool>("inviteSentState").Value.Value());
    Click(GuiMap::AddSquadPlayerDialog, "Actions/Close");
    ASSERT_TRUE(RunUntil([this] { return View(GuiMap::AddSquadPlayerDialog) == nullptr; }));
}

// The same search again answers while the player holds the invite button of its row: the row stays, and the press,
// once released, invites. (Rebuilt rows lost such a click, and a loaded machine answered within it.)
TEST_F(Squads, ARepeatedSearchKeepsTheRowThatIsBeingPressed) {
    ASSERT_NO_FATAL_FAILURE(OpenAddPlayerDialog());
    auto& search = ModelOf(GuiMap::AddSquadPlayerDialog).Get<ModelTextInputComponent>("search");
    search.IntentTextChange.Dispatch(nullptr, std::string("#ab12"));
    // Looked up anew on each call, with an empty result and no failure while the row is missing,
    // so it can be polled.
    const auto row = [&] {
        return ModelOf(GuiMap::AddSquadPlayerDialog)
            .Get<ModelComponentDictionaryComponentsContainer>("foundPlayersContainer")
            .Model.TryGetValue("f_AB12");
    };
    Click(GuiMap::AddSquadPlayerDialog, "Search/Find");
    ASSERT_TRUE(RunUntil([&] { return row().HasValue(); }));
    RunFor(0.5F);
    // Kept to compare with later: the row after the second answer has to be this very model, not a
    // new one with the same content.
    const SharedModels shown = *row();

    Click(GuiMap::AddSquadPlayerDialog, "Search/Find");
    // `Click` would press and release in one go. The driver splits the two, and the half second
    // between them is when the repeated search answers, with the button still held.
    Testing::UiDriver driver(World(), [this] { game->Frame(FrameSeconds, false); });
    driver.MoveTo(Testing::UiDriver::CenterOf(
        *View(GuiMap::AddSquadPlayerDialog)->FindDescendant("Found/Viewport/Items/SquadPlayerRow(Clone)/Invite")));
    driver.Press();
    RunFor(0.5F);
    ASSERT_TRUE(row().HasValue());
    EXPECT_EQ(*row(), shown);
    driver.Release();
    ASSERT_TRUE(RunUntil([this] {
        const Shared::SquadView squad = Manager().TryGetCurrentSquad();
        return squad && squad->GetSquadOutcomeInvites().size() == 1;
    }));
    EXPECT_TRUE((*row())->Get<ModelComponentBool>("inviteSentState").Value.Value());
}

TEST_F(Squads, AReadySquadGoesFromTheLeadersButtonIntoABattleWithBots) {
    // Created first so that the local player owns the squad and has the leader's button. The
    // others must have joined before their member data can be set.
    Await(Manager().CreateSquad());
    const Engine::BundleTable ready{{Shared::SquadMemberDataKey::MemberReadyToBattleStatus, true},
                                    {Shared::SquadMemberDataKey::MemberReadyToBattleNumber, 0}};
    for (const char* id : {"1", "2"}) {
        Others().Join(PlayerId(id), {});
        Others().SetLobbyMemberData(PlayerId(id), ready);
    }
    EnterHangar();
    // The leader presses no ready button of his own; with both others ready his button offers the
    // search.
    ASSERT_TRUE(RunUntil([this] { return BattleButton() == "Start the search"; })) << BattleButton();
    Photograph("squad_widget");
    Click(GuiMap::HangarScreen, "Battle/Button");
    ASSERT_TRUE(RunToState("GameState", 60)) << game->StateName();
    const auto& battle = World().Get<GameRoomInfo>();
    // Three are the local player and the two invented members; the bots aren't part of this count.
    EXPECT_EQ(battle.SquadGoToBattleRequest.Map([](const SquadData& squad) { return squad.SquadMembersCount; }), 3);
    EXPECT_EQ(battle.LocalNetworkSimulation, SimulationKind::WithGeneratedBots);
    EXPECT_THAT(battle.RoomId, testing::StartsWith("mm-"));
}

// A new player has not opened squads yet: an invitation is turned down unseen.
using LockedSquads = RunningGame;

TEST_F(LockedSquads, AnInvitationIsDeclinedUnseen) {
    Start();
    int received = 0;
    // The subscription is held in a local so that it lasts through the run below.
    const Subscription counting =
        Service<ISquadManager>().OnIncomeInviteReceived.Subscribe([&](const SquadInviteIncome&) { ++received; });
    auto& gateway = Service<Engine::TestKitGatewayTransport>();
    gateway.SetExternalPlayerPublicProfile(PlayerId("1"), "RedRex", true, {});
    gateway.LobbyExternalApi().Create(PlayerId("1"), {}, {}, 5);
    gateway.LobbyExternalApi().InvitePlayer(PlayerId("1"), Facade().CurrentPlayerId());
    // A fixed second, because the expected outcome is that nothing appears and there is nothing to
    // wait for. The count of 1 proves that the invitation did arrive, so the missing dialog means
    // it was turned down and not that it was late.
    RunFor(1);
    EXPECT_EQ(received, 1);
    EXPECT_EQ(View(GuiMap::SquadInviteDialog), nullptr);
    EXPECT_THAT(Service<ISquadManager>().GetIncomeInvites(), testing::IsEmpty());
}

class SquadDebug : public Squads {
protected:
    // The path leads to the first row of the list, which the tests take to be RedRex's;
    // `RedRexRow` reaches the same player through his id, "1".
    static constexpr const char* FirstRow =
        "Panels/PlayersPanel/Content/Body/List/Viewport/Items/DebugSquadPlayerRow(Clone)";

    void OpenPlayersList() {
        // The controller is kept because one test closes the dialog through it at a chosen moment.
        dialog = GuiManagerCompanion::CreateDialog<GuiControllerSquadDebugDialog>(Service<IGuiManager>(),
                                                                                  GuiMap::DebugSquadDialog);
        Click(GuiMap::DebugSquadDialog, "Panels/MenuPanel/Content/Body/Players");
    }

    // Returned as a shared handle and not as a reference, so that a test can go on reading the
    // list's model after the dialog has closed.
    SharedModels PlayersListModel() {
        return ModelOf(GuiMap::DebugSquadDialog)
            .Get<GuiModelComponentSubComponentContainer>("playersList")
            .ComponentContainer.Value();
    }
    ModelsComponentContainer& RedRexRow() {
        return *PlayersListModel()->Get<ModelComponentDictionaryComponentsContainer>("players").Model["1"];
    }
    bool Toggled(const char* id) { return RedRexRow().Get<ModelToggleInputComponent>(id).Value.Value(); }
    bool Loading() { return PlayersListModel()->Get<ModelComponentBool>("loadingPanel").Value.Value(); }
    // No squad counts as 0 members, so the waits can start before there is one.
    int Members() {
        const Shared::SquadView squad = Manager().TryGetCurrentSquad();
        return squad ? squad->MembersCount() : 0;
    }

    std::shared_ptr<GuiControllerSquadDebugDialog> dialog;
};

TEST_F(SquadDebug, BringsInReadiesAndKicksAnInventedPlayer) {
    OpenPlayersList();
    EXPECT_THAT(TextsOf(*View(GuiMap::DebugSquadDialog)->FindDescendant(FirstRow)), testing::HasSubstr("RedRex"));
    Click(GuiMap::DebugSquadDialog, std::string(FirstRow) + "/InSquad");
    // The squad, the toggle and the loading panel change at different times. The next click has to
    // wait for all three, or it would meet a list that is still being refreshed.
    ASSERT_TRUE(RunUntil([this] { return Members() == 2 && Toggled("inSquadToggle") && !Loading(); }));
    EXPECT_EQ(Manager().TryGetCurrentSquad()->OwnerId(), Me());

    Click(GuiMap::DebugSquadDialog, std::string(FirstRow) + "/Ready");
    ASSERT_TRUE(RunUntil([this] { return Toggled("isReadyToggle") && !Loading(); }));
    // The local owner is at 0 and the invented player, who joined second, at 1.
    EXPECT_TRUE(Manager().TryGetCurrentSquad()->GetSquadMembers().at(1).IsReadyToBattle());

    // The same control that brought him in now takes him out.
    Click(GuiMap::DebugSquadDialog, std::string(FirstRow) + "/InSquad");
    // The kick is the local owner's own, so the squad manager learns of it when it next compares with the server.
    ASSERT_TRUE(RunUntil([this] { return Members() == 1; }));
    // Going back and opening the list again makes the toggle show the squad as it now is.
    Click(GuiMap::DebugSquadDialog, "Panels/PlayersPanel/Content/Back");
    Click(GuiMap::DebugSquadDialog, "Panels/MenuPanel/Content/Body/Players");
    EXPECT_FALSE(Toggled("inSquadToggle"));
}

// The dialog's own fault: its list was refreshed a second after a change even when it had been closed meanwhile.
TEST_F(SquadDebug, AChangeThatEndsAfterTheDialogClosedShowsNothing) {
    OpenPlayersList();
    // The list's model is captured by value now, while the dialog is open; asking `ModelOf` after
    // the close would dereference a null view.
    const auto loading = [&, list = PlayersListModel()] {
        return list->Get<ModelComponentBool>("loadingPanel").Value.Value();
    };
    Click(GuiMap::DebugSquadDialog, std::string(FirstRow) + "/InSquad");
    // The close falls between the change, seen as the second member, and the delayed refresh of
    // the list. Waiting for the loading panel here would let the refresh run first.
    ASSERT_TRUE(RunUntil([this] { return Members() == 2; }));
    dialog->Close();
    ASSERT_TRUE(RunUntil([this] { return View(GuiMap::DebugSquadDialog) == nullptr; }));
    // Two seconds outlast the one-second delay. The refresh is what would take the loading panel
    // down, so a panel that is still up shows that it didn't run.
    RunFor(2);
    EXPECT_TRUE(loading());
}

} // namespace
} // namespace Qel::Lumo::Client
