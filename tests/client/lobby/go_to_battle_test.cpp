/*
 * Tests the step that warns about an unfinished tutorial before a battle. A step is executed
 * repeatedly and answers Wait, Continue or Abort; while it waits, its dialog is open and a click
 * decides the answer. The fixture supplies the two tutorial conditions as plain flags.
 */
#include "client/lobby/flow/go_to_battle_sequence.h"
#include "client/support/gui_stage.h"

namespace Qel::Lumo::Client {
namespace {

class GoToBattle : public GuiStage {
protected:
    GoToBattle() {
        container.Resolve<IResourceContextManager>().DownloadContext(ResourcesContextsMap::Lobby);
        Run(0.1F);
    }

    GoToBattleStepResult Execute() {
        const GoToBattleStepResult result = step.Execute();
        // Gives the interface time to open or close the dialog, so that a test may count dialogs
        // or click right after.
        Run(0.3F);
        return result;
    }

    bool isCompleted = false;
    bool isCurrentStepCompleted = false;
    // The flags are read through functions when the step asks, so a test can change them after the
    // step is built.
    GoToBattleStepCheckUncompletedTutor step{
        gui, {[this] { return isCompleted; }, [this] { return isCurrentStepCompleted; }}};
};

TEST_F(GoToBattle, AnUnfinishedTutorialWarnsUntilThePlayerChoosesTheBattleOrTheSlots) {
    struct Case {
        const char* button;
        GoToBattleStepResult answer;
    };
    // ToBattle comes again after ToSlots to prove that Initialize forgets the previous answer and
    // the warning can open anew.
    for (const Case& c :
         {Case{"ToBattle", GoToBattleStepResult::Continue}, Case{"ToSlots", GoToBattleStepResult::Abort},
          Case{"ToBattle", GoToBattleStepResult::Continue}}) {
        SCOPED_TRACE(c.button);
        step.Initialize();
        EXPECT_EQ(Execute(), GoToBattleStepResult::Wait);
        // Executing again while waiting must not open a second dialog.
        EXPECT_EQ(Execute(), GoToBattleStepResult::Wait);
        EXPECT_EQ(OpenDialogs(), 1);

        player.Click(Part(c.button));
        EXPECT_EQ(Execute(), c.answer);
        // The answer holds on later calls until the next Initialize.
        EXPECT_EQ(Execute(), c.answer);
        EXPECT_EQ(OpenDialogs(), 0);
    }
}

TEST_F(GoToBattle, ADoneTutorialOrStepLetsThePlayerThroughWithoutADialog) {
    step.Initialize();
    isCurrentStepCompleted = true;
    EXPECT_EQ(Execute(), GoToBattleStepResult::Continue);
    // Either flag is enough by itself, so each is tried with the other one off.
    isCurrentStepCompleted = false;
    isCompleted = true;
    EXPECT_EQ(Execute(), GoToBattleStepResult::Continue);
    EXPECT_EQ(OpenDialogs(), 0);
}

TEST_F(GoToBattle, DisposingClosesTheWarning) {
    step.Initialize();
    EXPECT_EQ(Execute(), GoToBattleStepResult::Wait);
    step.Dispose();
    Run(0.3F);
    EXPECT_EQ(OpenDialogs(), 0);
}

} // namespace
} // namespace Qel::Lumo::Client
