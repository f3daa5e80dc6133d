/*
 * Tests the container, the preferences file, retries, metrics and the link opener, each through
 * its public calls. The container tests watch lifetimes through a journal to which the destructors
 * write, so the journal has to outlive the containers. The retry tests run on a manual clock,
 * where time passes only when a test advances it and polls the timers. The opener tests run real
 * commands in place of a browser.
 */
#include <thread>

#include <gmock/gmock.h>

#include "base/clock.h"
#include "base/files.h"
#include "platform/services/di_container.h"
#include "platform/services/metrics.h"
#include "platform/services/preferences.h"
#include "platform/services/retry.h"
#include "platform/services/url_opener.h"

namespace Qel::Platform {
namespace {

using testing::ElementsAre;
using testing::HasSubstr;

struct Journal {
    std::vector<std::string> lines;
};

struct IEngine {
    virtual ~IEngine() = default;
};

struct IStoppable {
    virtual ~IStoppable() = default;
};

// Two polymorphic bases mean that a pointer to the second one may differ from the object's own
// address, so the container has to convert pointers and not just reinterpret them.
struct Engine : IEngine, IStoppable {
    explicit Engine(Journal& to) : journal(to) {}
    ~Engine() override { journal.lines.emplace_back("engine gone"); }

    Journal& journal;
};

struct Ticket {};

// Holds plain pointers to the journal and engine but shares its ticket. Its destructor writes
// through the journal pointer, so it may only be destroyed after Inject has filled it.
struct Robot : IInjectable {
    ~Robot() override { journal->lines.emplace_back("robot gone"); }
    void Inject(DiContainer& container) override { container.Fill(journal, engine, ticket); }

    Journal* journal = nullptr;
    IEngine* engine = nullptr;
    std::shared_ptr<Ticket> ticket;
};

TEST(DiContainer, SharesSinglesAcrossContractsAndScopesAndFreesUsersFirst) {
    Journal journal;
    {
        DiContainer root;
        root.BindReference(journal);
        root.BindSingle<Robot>();
        // Bound after the Robot that uses it. Freeing in plain reverse order of binding would
        // therefore destroy the engine first and fail the check at the end of the test.
        root.BindSingle<Engine, Journal>().As<IEngine>().Join<IStoppable>();
        root.BindPerUse<Ticket>();
        Journal other;
        DiContainer child(&root);
        // The child has a journal of its own, so the checks below can tell which scope supplied
        // the robot's.
        child.BindReference(other);

        const Robot& robot = child.Resolve<Robot>();
        EXPECT_EQ(robot.journal, &journal) << "a single is made from its own scope";
        EXPECT_EQ(&child.Resolve<Journal>(), &other);
        EXPECT_EQ(robot.engine, &root.Resolve<Engine>());
        EXPECT_THAT(root.ResolveAll<IStoppable>(), ElementsAre(&root.Resolve<Engine>()));
        // A per-use binding makes a new ticket for each request, so the robot's differs from the
        // one resolved here.
        EXPECT_NE(robot.ticket, child.ResolveShared<Ticket>());
    }
    EXPECT_THAT(journal.lines, ElementsAre("robot gone", "engine gone"));
}

TEST(DiContainer, RefusesWhatCannotWork) {
    DiContainer container;
    container.BindPerUse<Ticket>();
    // The factory asks for the very binding it is making, a cycle that must end in an exception
    // rather than in endless recursion.
    container.BindSingle<Journal>([](DiContainer& self) { return self.ResolveShared<Journal>("loop"); }, "loop");

    EXPECT_EQ(container.TryResolve<Journal>(), nullptr) << "an id is part of the key";
    EXPECT_THROW(container.Resolve<Journal>(), InjectionException);
    EXPECT_THROW(container.Resolve<Journal>("loop"), InjectionException);
    EXPECT_THROW(container.Resolve<Ticket>(), InjectionException) << "the reference would dangle";
    // The type is already bound without an id, and a second binding is refused even though it is
    // of another kind.
    EXPECT_THROW(container.BindSingle<Ticket>(), InjectionException);
}

TEST(Preferences, SurviveARestartWithTheirTypesAndSetADamagedFileAside) {
    const TemporaryFolder folder;
    const auto file = folder.Path() / "preferences.json";
    {
        Preferences preferences(file);
        preferences.SetInt("quality", 2);
        // A whole number on purpose: it must still be a float after the file is read again, so
        // GetInt below returns its default of -1.
        preferences.SetFloat("volume", 1);
        preferences.SetString("name", "Ёж");
        preferences.SetInt("gone", 1);
        preferences.DeleteKey("gone");
    }
    const Preferences reread(file);
    EXPECT_EQ(reread.GetInt("quality"), 2);
    EXPECT_EQ(reread.GetFloat("volume"), 1);
    EXPECT_EQ(reread.GetString("name"), "Ёж");
    EXPECT_EQ(reread.GetInt("volume", -1), -1);
    EXPECT_FALSE(reread.HasKey("gone"));

    // The text breaks off inside the second key. The first entry is complete, yet nothing of a
    // damaged file is taken over, and its text is kept under the added suffix.
    Files::WriteAtomically(file, R"({"quality": 2, "vol)");
    EXPECT_FALSE(Preferences(file).HasKey("quality"));
    EXPECT_THAT(Files::ReadText(file.string() + ".damaged"), HasSubstr("vol"));
}

struct Retrying : testing::Test {
    /// Attempt n throws for a negative `outcomes[n]` (a time-out for -1); only results above 0 are accepted.
    Task<int> Run(std::vector<int> outcomes) {
        attempts = 0;
        // Two retries make three attempts at most, with a wait of 1 s before the second and 2 s
        // before the third. Time-outs are the only exceptions that are retried.
        const RetryPolicy policy{2, [this](int retry) { return timers.After(TimeSpan::FromSeconds(retry)); },
                                 [](const std::exception_ptr& error) { return ExceptionAs<TimeoutException>(error); }};
        // The outcomes are captured by value because later attempts run from the timers, after Run
        // has returned.
        const auto attempt = [this, outcomes] {
            const int outcome = outcomes.at(attempts++);
            // A time-out is thrown by the call itself, while other errors arrive in a failed task,
            // so both ways of failing are covered.
            if (outcome == -1) {
                throw TimeoutException();
            }
            return outcome < 0 ? Task<int>::FromException(std::make_exception_ptr(IOException()))
                               : Task<int>::FromResult(outcome);
        };
        return Retry<int>(policy, attempt, [](int result) { return result > 0; });
    }

    // The clock moves first, since Poll completes the waits that are due by then.
    void Pass(double seconds) {
        clock.Advance(TimeSpan::FromSeconds(seconds));
        timers.Poll();
    }

    ManualClock clock;
    ScopedClock scope{clock};
    TaskTimers timers;
    std::size_t attempts = 0;
};

TEST_F(Retrying, WaitsLongerBeforeEachAttemptAndPassesOnTheLastOutcome) {
    // The first attempt times out at 0 s. The second, at 1 s, gives 0, which is not accepted. The
    // third is due at 3 s, so at 2.5 s there are still two attempts, and the last half second
    // brings the 7.
    const Task<int> recovered = Run({-1, 0, 7});
    Pass(1);
    Pass(1.5);
    EXPECT_EQ(attempts, 2u);
    Pass(0.5);
    EXPECT_EQ(recovered.Result(), 7);

    const Task<int> timedOut = Run({-1, -1, -1});
    Pass(1);
    Pass(2);
    EXPECT_THROW(timedOut.Result(), TimeoutException);

    EXPECT_THROW(Run({-2}).Result(), IOException) << "an error that is not handled is not retried";
}

TEST(Metrics, AskingTwiceGivesTheSameSeries) {
    MetricsRegistry registry;
    registry.Counter("traffic", "Bytes", {{"type", "in"}}).RaiseTo(30);
    // Raising to a lower value leaves the 30 in place.
    registry.Counter("traffic", "Bytes", {{"type", "in"}}).RaiseTo(20);
    registry.Histogram("frame", "Seconds", {1, 2}).Observe(1.5);
    // Buckets are cumulative: 1.5 and 0.5 are both at most 2, so that bucket shows 2 only if both
    // calls reached the same series.
    registry.Histogram("frame", "Seconds", {1, 2}).Observe(0.5);

    EXPECT_THAT(registry.Text(), HasSubstr(R"(traffic{type="in"} 30)"));
    EXPECT_THAT(registry.Text(), HasSubstr(R"(frame_bucket{le="2"} 2)"));
}

TEST(UrlOpener, OpensOnlyWebAndMailLinks) {
    DesktopUrlOpener opener("true");
    EXPECT_TRUE(opener.Open("https://example.org/?a=$(exit 1)"));
    EXPECT_TRUE(opener.Open("mailto:help@example.org"));
    EXPECT_FALSE(opener.Open("file:///etc/passwd"));
    EXPECT_FALSE(opener.Open("--help"));
    EXPECT_FALSE(DesktopUrlOpener("no-such-opener").Open("https://example.org"));
}

// What was refused at once, and what the opener gave up on later (no browser), is told; what it took is not.
TEST(UrlOpener, TellsTheLinksThatNothingOpened) {
    DesktopUrlOpener taking("true");
    ASSERT_TRUE(taking.Open("https://example.org/taken"));
    EXPECT_FALSE(taking.Open("file:///etc/passwd"));
    std::vector<std::string> unopened;
    // The opener's outcome becomes known only after Open has returned, so the test asks up to 200
    // times, 10 ms apart.
    for (int wait = 0; wait < 200 && unopened.empty(); ++wait) {
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
        unopened = taking.TakeUnopened();
    }
    EXPECT_THAT(unopened, testing::ElementsAre("file:///etc/passwd"));

    DesktopUrlOpener failing("false");
    // The command starts, so Open succeeds, and only its failing exit status shows later that the
    // link was lost.
    ASSERT_TRUE(failing.Open("https://example.org/lost"));
    unopened.clear();
    for (int wait = 0; wait < 200 && unopened.empty(); ++wait) {
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
        unopened = failing.TakeUnopened();
    }
    EXPECT_THAT(unopened, testing::ElementsAre("https://example.org/lost"));
    // Taking the list also empties it, so each link is told once.
    EXPECT_THAT(failing.TakeUnopened(), testing::IsEmpty());
}

} // namespace
} // namespace Qel::Platform
