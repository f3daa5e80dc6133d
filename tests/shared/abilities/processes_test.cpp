#include "shared/abilities/processes.h"
#include "shared/support/test_room.h"

namespace Qel::Lumo::Shared {
namespace {

/// Notes its passes, and ends after two main ones.
struct Noting final : IProcessBeforeHandler, IProcessHandler, IProcessAfterHandler {
    ProcessState BeforeHandle(Contexts&, Entity&, float) override { return Note('b'); }
    ProcessState Handle(Contexts&, Entity&, float) override { return Note('m'); }
    ProcessState AfterHandle(Contexts&, Entity&, float) override { return Note('a'); }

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
    EXPECT_EQ(handler->trace, "babmam");
    EXPECT_FALSE(delayed);
}

} // namespace
} // namespace Qel::Lumo::Shared
