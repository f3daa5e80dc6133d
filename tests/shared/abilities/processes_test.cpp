/*
 * Checks when process handlers run within a frame and how long they live. The first test has three
 * processes share one handler, whose trace shows the order of the passes; the second has a handler
 * destroy the process that owns it.
 */
#include "shared/simulation/processes.h"
#include "shared/support/test_room.h"

namespace Qel::Lumo::Shared {
namespace {

/// Notes its passes, and ends after two main ones.
struct Noting final : IProcessBeforeHandler, IProcessHandler, IProcessAfterHandler {
    ProcessState BeforeHandle(Contexts&, Entity&, float) override { return Note('b'); }
    ProcessState Handle(Contexts&, Entity&, float) override { return Note('m'); }
    ProcessState AfterHandle(Contexts&, Entity&, float) override { return Note('a'); }

    // Counts one letter in the shared trace, so each pass ends at its own second call whatever the
    // others did.
    ProcessState Note(char pass) {
        trace += pass;
        return std::ranges::count(trace, pass) == 2 ? ProcessState::Terminate : ProcessState::Continue;
    }

    std::string trace;
};

TEST(Processes, RunInTheirPassAfterTheirDelayUntilTheyEnd) {
    TestRoom test;
    test.Step();
    const auto handler = std::make_shared<Noting>();
    const Symbol name = Symbol::ValueOf("Process.Noting");
    ProcessUtils::CreateProcessAfter(test.server, name, handler);
    const Handle<ServerEntity> delayed = ProcessUtils::CreateProcess(test.server, name, handler, 0.08F);
    ProcessUtils::CreateProcessBefore(test.server, name, handler);

    test.Run(1);
    // The frames give "ba", "bma" and "m". The before pass leads although it was created last, and
    // the delay keeps the main pass out of the first frame.
    EXPECT_EQ(handler->trace, "babmam");
    EXPECT_FALSE(delayed);
}

// Kept outside the handler, because the handler itself may be gone when they are needed.
std::weak_ptr<IProcessHandler> ownerOfTheRun;
bool outlivedItsProcess = false;

/// Takes its own process away, of which it was the only object.
struct Leaving final : IProcessHandler {
    ProcessState Handle(Contexts&, Entity& process, float) override {
        process.Destroy();
        outlivedItsProcess = !ownerOfTheRun.expired();
        return ProcessState::Continue;
    }
};

TEST(Processes, AHandlerThatEndsItsOwnProcessLivesUntilItReturns) {
    TestRoom test;
    test.Step();
    auto handler = std::make_shared<Leaving>();
    ownerOfTheRun = handler;
    // Moving the pointer leaves the process as the sole owner; a copy kept here would make the
    // test pass for nothing.
    ProcessUtils::CreateProcess(test.server, Symbol::ValueOf("Process.Leaving"), std::move(handler));

    test.Step();
    EXPECT_TRUE(outlivedItsProcess);
    EXPECT_TRUE(ownerOfTheRun.expired());
}

} // namespace
} // namespace Qel::Lumo::Shared
