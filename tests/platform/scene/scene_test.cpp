/*
 * Drives a scene world through its public calls and checks callback order, sleeping, poses, typed
 * lookups, services and object copies. Tests build small object trees in the fixture's world,
 * attach components that append to a shared string or bump a counter, run frames, and compare the
 * outcome with a literal or with a simple model kept alongside. Those records are usually locals
 * captured by reference, so a component must not write to them once the test body has returned.
 * Randomised tests use fixed seeds, which lets a failing frame or step be reached again.
 */
#include <cmath>
#include <map>
#include <random>
#include <set>
#include <utility>

#include <gtest/gtest.h>

#include "platform/scene/field_copier.h"
#include "platform/support/test_world.h"

namespace Qel::Platform {
namespace {

/// Reports each of its callbacks by name.
struct Probe final : SceneComponent {
    // Does nothing by default, because calling an empty std::function throws, and some tests add a
    // Probe without giving it a report.
    std::function<void(std::string_view)> report = [](auto) {};

    void OnCreated() override { report("created"); }
    void OnEnabled() override { report("enabled"); }
    void OnStart() override { report("start"); }
    void OnFixedUpdate() override { report("fixed"); }
    void OnUpdate() override { report("update"); }
    void OnLateUpdate() override { report("late"); }
    void OnDisabled() override { report("disabled"); }
    void OnDestroyed() override { report("destroyed"); }
};

// GoogleTest constructs a new fixture for each test, so objects, services and logged errors do not
// carry over from one test to the next.
struct Scenes : testing::Test, Testing::TestWorld {
    // Returns the object inactive. Its callbacks wait for activation, so the report set after Add
    // still hears "created", and a caller can finish its own setup before calling SetActive(true).
    SceneObject& Probed(SceneObject* parent, std::function<void(std::string_view)> report) {
        SceneObject& object = world.Create("Probed", parent);
        object.SetActive(false);
        object.Add<Probe>().report = std::move(report);
        return object;
    }
};

TEST_F(Scenes, CallbacksComeInOrderAndOnlyWhileActive) {
    std::string heard;
    SceneObject& parent = world.Create("Parent");
    Probed(&parent, [&](std::string_view step) { heard += Format("{0} ", step); }).SetActive(true);
    // Long enough for one fixed step: "fixed" is heard here but not in the last tick of 0.001,
    // while "update" and "late" are heard in both. The same length passed under an inactive parent
    // adds nothing.
    world.Tick(0.021F);
    parent.SetActive(false);
    world.Tick(0.021F);
    parent.SetActive(true);
    // Destroy only marks the object. The next tick still gives it "update" and "late" and then
    // ends it with "disabled" and "destroyed". "created" and "start" are not repeated when the
    // parent is activated again.
    parent.Destroy();
    world.Tick(0.001F);
    EXPECT_EQ(heard, "created enabled start fixed update late disabled enabled update late disabled destroyed ");
}

TEST_F(Scenes, AComponentThatActivatesAnotherObjectLeavesTheRestOfItsOwnTurn) {
    std::string heard;
    // Builds a report that reacts to "enabled" alone. The returned closure keeps its own copy of
    // `then`, since the parameter may be bound to a temporary that is gone after the call, and
    // holds only `heard` by reference.
    const auto enabled = [&](std::string_view name, const std::function<void()>& then = {}) {
        return [&heard, name, then](std::string_view step) {
            if (step == "enabled") {
                heard += Format("{0} ", name);
                if (then) {
                    then();
                }
            }
        };
    };
    SceneObject& other = Probed(nullptr, enabled("other"));
    other.Add<Probe>().report = enabled("other's second");
    SceneObject& first = Probed(nullptr, enabled("first", [&] { other.SetActive(true); }));
    first.Add<Probe>().report = enabled("second");
    first.SetActive(true);
    // The nested activation runs to its end, both components of `other` included, before `first`
    // goes on to its own second component. Queuing it instead would give "first second other
    // other's second".
    EXPECT_EQ(heard, "first other other's second second ");
}

/// Animates under its name while awake, then does what it was given; enabling it again wakes it.
struct Sleeper final : SceneComponent {
    std::string* heard = nullptr;
    char name = '?';
    // Stays set after it has run, unlike the one in Stepper, so a callback meant for one frame has
    // to clear itself or end its object's turns.
    std::function<void()> then;

    void OnAnimate() override {
        *heard += name;
        if (then) {
            then();
        }
    }
    void Sleep() { SleepIn(FramePhase::Animate); }
    void Wake() { WakeIn(FramePhase::Animate); }
};

TEST_F(Scenes, ASleepingComponentIsSkippedAndWakesInItsOldTurn) {
    std::string heard;
    std::vector<Sleeper*> sleepers;
    for (const char name : {'a', 'b', 'c'}) {
        Sleeper& sleeper = world.Create(std::string(1, name)).Add<Sleeper>();
        sleeper.heard = &heard;
        sleeper.name = name;
        sleepers.push_back(&sleeper);
    }
    world.Tick(0.01F);
    // Sleeping keeps the place in the order: 'a' is left out of one frame, giving "bc", and is
    // first again once woken, giving "abc".
    sleepers[0]->Sleep();
    world.Tick(0.01F);
    sleepers[0]->Wake();
    world.Tick(0.01F);
    sleepers[1]->Sleep();
    // Deactivating gives up the place, sleep included. On return 'b' is awake without a call to
    // Wake and stands behind the others, hence "acb".
    sleepers[1]->Object().SetActive(false);
    sleepers[1]->Object().SetActive(true);
    world.Tick(0.01F);
    EXPECT_EQ(heard, "abc"
                     "bc"
                     "abc"
                     "acb");
}

TEST_F(Scenes, OneWokenOrPutToSleepDuringAPhaseIsCalledThereOnlyIfItsTurnIsStillToCome) {
    // Over 64 components, so that the turns span several words of the phase's list; 'A' to 'Z' and then '0' onwards.
    std::string heard;
    std::vector<Sleeper*> sleepers;
    for (int i = 0; i < 150; ++i) {
        Sleeper& sleeper = world.Create(Format("S{0}", i)).Add<Sleeper>();
        sleeper.heard = &heard;
        // Names repeat after the first 26, so the literals below depend on which components are
        // awake: 0, 1 and 2 are 'A', 'B' and 'C', 100 is '0' and 149 is '9'.
        sleeper.name = static_cast<char>(i < 26 ? 'A' + i : '0' + i % 10);
        sleepers.push_back(&sleeper);
    }
    world.Tick(0.01F);
    for (Sleeper* sleeper : sleepers) {
        sleeper->Sleep();
    }
    world.Tick(0.01F);
    // All 150 calls come from the first tick. The second one, with every component asleep, adds
    // none.
    EXPECT_EQ(heard.size(), 150U);
    heard.clear();
    // 0 wakes 100 and 149 (later) and puts 2 to sleep again; 100 wakes 1 (passed: next frame) and puts 149 to sleep.
    sleepers[0]->Wake();
    sleepers[2]->Wake();
    sleepers[0]->then = [&] {
        sleepers[100]->Wake();
        sleepers[149]->Wake();
        sleepers[2]->Sleep();
        sleepers[0]->then = {};
    };
    // Which have had their turn, asleep or not, as 100 is called: those before it, and all once the walk is over.
    std::string turns;
    // One sign for each probed index, '+' if its turn has passed. The indices lie at both ends of
    // the list and on either side of 100, the component that asks.
    const auto hadTurns = [&] {
        std::string had;
        for (const std::size_t i : {0, 1, 99, 100, 101, 149}) {
            had += world.HadTurn(*sleepers[i], FramePhase::Animate) ? '+' : '-';
        }
        return had;
    };
    sleepers[100]->then = [&] {
        sleepers[1]->Wake();
        sleepers[149]->Sleep();
        turns = hadTurns();
        sleepers[100]->then = {};
    };
    // Outside a walk every turn counts as passed, also for those that slept through the last one.
    EXPECT_EQ(hadTurns(), "++++++");
    world.Tick(0.01F);
    // Only 0 and 100 are called. 2 was awake when the frame began but fell asleep before its turn,
    // 149 was woken and put back to sleep before its turn, and 1 was woken after its turn had gone
    // by.
    EXPECT_EQ(heard, "A0");
    // 99 is asleep and 1 has only just been woken, yet both count as passed, because position
    // decides and not whether a call was made. The component being called, 100, does not count as
    // passed until it returns.
    EXPECT_EQ(turns, "+++---");
    EXPECT_EQ(hadTurns(), "++++++");
    heard.clear();
    sleepers[100]->Sleep();
    sleepers[149]->Wake();
    // Runs once although it is not cleared, since the inactive object gets no further turns. Awake
    // at this point are 0, 1 (woken in the last frame) and 149, so the first tick gives "AB9" and
    // the second "B9".
    sleepers[0]->then = [&] { sleepers[0]->Object().SetActive(false); };
    world.Tick(0.01F);
    world.Tick(0.01F);
    EXPECT_EQ(heard, "AB9"
                     "B9");
}

TEST_F(Scenes, AnObjectMayEndItselfItsParentOrItsSceneInAnyCallback) {
    // The five endings are run at each of the eight moments, forty cases in all. The root is the
    // parent made in the loop, so the third and fourth endings take the sibling along as well.
    const std::function<void(SceneObject&)> endings[] = {
        [](SceneObject& self) { self.Destroy(); },
        [](SceneObject& self) { self.DestroyNow(); },
        [](SceneObject& self) { self.Root().Destroy(); },
        [](SceneObject& self) { self.Root().DestroyNow(); },
        [](SceneObject& self) { self.World().ReplaceScenes("Next"); },
    };
    for (const std::string_view moment :
         {"created", "enabled", "start", "fixed", "update", "late", "disabled", "destroyed"}) {
        for (const auto& end : endings) {
            SCOPED_TRACE(Format("ending {0} in {1}", &end - endings, moment));
            SceneObject& parent = world.Create("Parent");
            // The report reads this pointer when a callback comes. Probed returns before any
            // callback has run, so the pointer is set by the time SetActive(true) brings the first
            // one.
            SceneObject* self = nullptr;
            int lastCalls = 0;
            self = &Probed(&parent, [&](std::string_view step) {
                lastCalls += step == "destroyed";
                if (step == moment) {
                    end(*self);
                }
            });
            // Gives the parent a second child with a component, so that walks over the tree and
            // over the phases have somewhere to go on to after the first child has ended.
            parent.AddChild("Sibling").Add<Probe>();
            // A Ref turns false once its object is gone, which makes it usable for the check
            // below, where the plain pointer would dangle.
            const Ref<SceneObject> watched = self;

            self->SetActive(true);
            world.Tick(0.021F);
            // These two moments do not come by themselves while the object lives, so it is ended
            // from outside and the callback then asks for an ending a second time.
            if (moment == "disabled" || moment == "destroyed") {
                watched->Destroy();
            }
            world.Tick(0.021F);
            EXPECT_FALSE(watched);
            // Exactly one "destroyed", even where the callback destroys an object that is already
            // on its way out.
            EXPECT_EQ(lastCalls, 1);
        }
    }
}

TEST_F(Scenes, AThrowingComponentDoesNotStopTheFrame) {
    int updates = 0;
    Probed(nullptr, [](std::string_view step) {
        if (step == "update") {
            throw InvalidOperationException("jammed");
        }
    }).SetActive(true);
    // Enabled after the throwing one, so its update comes later in the same frame and is counted
    // only if the exception was caught around the single call.
    SceneObject& counter = Probed(nullptr, [&](std::string_view step) { updates += step == "update"; });
    counter.SetActive(true);
    Pass(2 * FrameSeconds);
    // The report writes to `updates` at every step, even when it adds zero, so the object has to
    // end while that local still exists.
    counter.DestroyNow();
    EXPECT_EQ(updates, 2);
    // The throwing component is neither disabled nor muted: it fails again in the second frame and
    // is logged each time.
    EXPECT_EQ(log.TakeErrors("jammed"), 2);
}

TEST_F(Scenes, PosesFollowTheHierarchy) {
    SceneObject& arm =
        Spawn("{position: [1, 0, 0], rotation: [0, 90, 0], scale: 2, children: [{name: Hand, position: [0, 0, 1]}]}");
    SceneObject& hand = arm.Child(0);
    // The hand's (0, 0, 1) is scaled by 2 to (0, 0, 2), turned by 90 degrees about y to (2, 0, 0),
    // and moved by the arm's (1, 0, 0).
    EXPECT_EQ(hand.Position(), (Vector3{3, 0, 0}));
    arm.SetPosition({0, 5, 0});
    EXPECT_EQ(hand.Position(), (Vector3{2, 5, 0}));

    // A parent cannot be placed under its own child, as that would close a loop. The failed call
    // leaves the tree as it was, so the hand can still be detached below.
    EXPECT_THROW(arm.SetParent(&hand), Exception);
    // Without a second argument the world pose is kept, so the new local values are the former
    // world ones, the arm's scale of 2 included.
    hand.SetParent(nullptr);
    EXPECT_EQ(hand.LocalPosition(), (Vector3{2, 5, 0}));
    EXPECT_EQ(hand.LocalScale(), Vector3::One * 2);
}

TEST_F(Scenes, ChildrenKeepTheirOrderAsOthersLeaveFromAnyPlace) {
    SceneObject& shelf = world.Create("Shelf");
    SceneObject& other = world.Create("Other");
    std::vector<SceneObject*> expected;
    for (int i = 0; i < 9; ++i) {
        expected.push_back(&world.Create("Item", &shelf));
    }
    // The first, the last, one past the middle from either end, and the one left.
    for (const std::size_t place : {0, 7, 2, 4, 1, 1, 2, 0, 0}) {
        SceneObject& leaving = *expected[place];
        // Even places move to another parent and odd ones become roots, so both ways of leaving
        // are covered. The places count within what is left: 7 is the last of eight, and the final
        // 0 the only one.
        leaving.SetParent(place % 2 == 0 ? &other : nullptr);
        expected.erase(expected.begin() + static_cast<std::ptrdiff_t>(place));
        EXPECT_EQ(shelf.Children(), expected);
        EXPECT_EQ(leaving.Parent(), place % 2 == 0 ? &other : nullptr);
    }
}

/// Writes its name on each update, then does what it is told to.
struct Stepper final : SceneComponent {
    std::string name;
    std::string* heard = nullptr;
    std::function<void()> then = [] {};

    void OnUpdate() override {
        *heard += name;
        // Takes the callback out before calling it, so that it runs once and may set a new one for
        // a later frame without overwriting itself while it runs.
        std::exchange(then, [] {})();
    }
};

TEST_F(Scenes, UpdatesKeepTheirOrderWhileComponentsLeaveAndComeBack) {
    std::string heard;
    std::vector<Stepper*> steppers;
    for (const char* name : {"a", "b", "c", "d"}) {
        steppers.push_back(&world.Create(name).Add<Stepper>());
        steppers.back()->name = name;
        steppers.back()->heard = &heard;
    }
    Stepper& a = *steppers[0];
    Stepper& b = *steppers[1];
    Stepper& c = *steppers[2];
    Stepper& d = *steppers[3];
    b.then = [&] { b.SetEnabled(false); };
    const auto frame = [&] {
        world.Tick(FrameSeconds);
        heard += " ";
    };
    frame();
    frame();
    b.SetEnabled(true);
    // By the time `c` updates, `a` has had its turn, so it is still heard in this frame and
    // missing from the next: "acdb", then "cdb".
    c.then = [&] { a.Object().Destroy(); };
    frame();
    b.then = [&] { c.SetEnabled(false); };
    frame();
    // `c` comes back in the middle of the updates and goes to the end of the order, but is first
    // called in the next frame: "db", then "dbc".
    d.then = [&] { c.SetEnabled(true); };
    frame();
    frame();
    EXPECT_EQ(heard, "abcd acd acdb cdb db dbc ");
}

TEST_F(Scenes, ManyComponentsLeavingAndComingBackKeepTheOrderTheyCameIn) {
    // Enough that a frame leaves holes in the list of updates both fewer and more than it closes up at once.
    std::string heard;
    std::vector<Stepper*> steppers;
    for (int i = 0; i < 40; ++i) {
        steppers.push_back(&world.Create("Stepper").Add<Stepper>());
        steppers.back()->name = std::string(1, static_cast<char>('0' + i));
        steppers.back()->heard = &heard;
    }
    std::vector<Stepper*> expected = steppers;
    // The generator's output is fixed by the C++ standard and is used without a distribution, so
    // the sequence of changes is the same with every standard library.
    std::mt19937 chance(7);
    for (int frame = 0; frame < 300; ++frame) {
        const int changes = frame % 3 == 0 ? 12 : 2;
        for (int i = 0; i < changes; ++i) {
            Stepper* stepper = steppers[chance() % steppers.size()];
            const bool enable = !stepper->IsEnabled();
            stepper->SetEnabled(enable);
            // The model of the order: one that is disabled leaves, one that is enabled joins at
            // the end. A component picked twice between two frames can therefore end up enabled
            // again but last.
            std::erase(expected, stepper);
            if (enable) {
                expected.push_back(stepper);
            }
        }
        heard.clear();
        world.Tick(FrameSeconds);
        std::string wanted;
        for (const Stepper* stepper : expected) {
            wanted += stepper->name;
        }
        ASSERT_EQ(heard, wanted) << "frame " << frame;
    }
}

TEST_F(Scenes, ManySleepersLeavingComingBackAndWakingKeepTheirTurns) {
    // Over 64, asleep and awake, while holes in the list come and go both fewer and more than it closes up at once: one
    // that comes back is awake, in a turn behind the others.
    std::string heard;
    std::vector<Sleeper*> sleepers;
    for (int i = 0; i < 150; ++i) {
        Sleeper& sleeper = world.Create("Sleeper").Add<Sleeper>();
        sleeper.heard = &heard;
        // Starts at 1 to keep the null character out. The values past 127 may become negative as a
        // char but stay distinct, so each of the 150 can be told apart in the string.
        sleeper.name = static_cast<char>(i + 1);
        sleepers.push_back(&sleeper);
    }
    std::vector<Sleeper*> turns = sleepers;
    std::set<Sleeper*> asleep;
    std::mt19937 chance(11);
    for (int frame = 0; frame < 200; ++frame) {
        const int changes = frame % 3 == 0 ? 40 : 3;
        for (int i = 0; i < changes; ++i) {
            Sleeper* sleeper = sleepers[chance() % sleepers.size()];
            switch (chance() % 3) {
            // The sleep mark is dropped on enabling, not on disabling. Going to sleep while
            // disabled has no lasting effect either: the component comes back awake and last.
            case 0: {
                const bool enable = !sleeper->IsEnabled();
                sleeper->SetEnabled(enable);
                std::erase(turns, sleeper);
                if (enable) {
                    turns.push_back(sleeper);
                    asleep.erase(sleeper);
                }
                break;
            }
            case 1:
                sleeper->Sleep();
                asleep.insert(sleeper);
                break;
            default:
                sleeper->Wake();
                asleep.erase(sleeper);
                break;
            }
        }
        heard.clear();
        world.Tick(FrameSeconds);
        std::string wanted;
        // Sleepers stay in `turns` and are only left out of the text, which is how the model keeps
        // their places for when they wake.
        for (Sleeper* sleeper : turns) {
            if (!asleep.contains(sleeper)) {
                wanted += sleeper->name;
            }
        }
        ASSERT_EQ(heard, wanted) << "frame " << frame;
    }
}

/// Counts the placement changes that reach it.
struct PlacementProbe final : SceneComponent {
    int changes = 0;

    // Placement changes are not delivered by default. A component has to ask for them, here each
    // time it is enabled.
    void OnEnabled() override { WatchPlacement(); }
    void OnPlacementChanged() override { ++changes; }
};

TEST_F(Scenes, APlacementChangeReachesTheSubtreeOnceUntilItsPoseIsRead) {
    SceneObject& root = world.Create("Root");
    SceneObject& arm = root.AddChild("Arm");
    SceneObject& hand = arm.AddChild("Hand");
    hand.SetLocalPosition({0, 0, 1});
    auto& armProbe = arm.Add<PlacementProbe>();
    auto& handProbe = hand.Add<PlacementProbe>();
    // This read makes the poses of the hand and its parents fresh. Changes are announced only for
    // a pose that has been read since its last announcement, so the counts below start here.
    EXPECT_EQ(hand.Position(), (Vector3{0, 0, 1}));

    root.SetLocalEulerAngles({0, 90, 0});
    root.SetLocalPosition({1, 0, 0});
    arm.SetPositionAndRotation({1, 2, 0}, Quaternion::Euler(0, 90, 0));
    // Three moves, but one announcement each, since neither world pose was announced as read in
    // between. Placing the arm in world space works out its local pose without making it count as
    // read.
    EXPECT_EQ(handProbe.changes, 1);
    EXPECT_EQ(armProbe.changes, 1);
    // The root stands at (1, 0, 0), turned by 90 degrees about y. The arm's world offset from it
    // is (0, 2, 0), which that turn leaves alone, and the two equal rotations cancel out.
    EXPECT_EQ(arm.LocalPosition(), (Vector3{0, 2, 0}));
    EXPECT_EQ(arm.LocalRotation(), Quaternion::Identity);
    EXPECT_EQ(hand.Position(), (Vector3{2, 2, 0}));

    // Reading the hand made its parents fresh too, so that a change above reaches both again.
    root.SetLocalPosition({0, 0, 0});
    EXPECT_EQ(handProbe.changes, 2);
    EXPECT_EQ(armProbe.changes, 2);
    EXPECT_EQ(hand.Position(), (Vector3{1, 2, 0}));
    // Announced to the hand only: a move spreads to an object's descendants and not to its
    // parents, so the arm's count stays at 2.
    hand.SetPositionAndRotation({5, 5, 5}, Quaternion::Identity);
    EXPECT_EQ(hand.Position(), (Vector3{5, 5, 5}));
    EXPECT_EQ(hand.Rotation(), Quaternion::Identity);
    EXPECT_EQ(handProbe.changes, 3);
    EXPECT_EQ(armProbe.changes, 2);
}

/// Tells a shared record its name when it hears of a change; it watches only once told to.
struct NamedWatcher final : SceneComponent {
    std::string name;
    std::string* heard = nullptr;

    void Watch() { WatchPlacement(); }
    void OnPlacementChanged() override { *heard += name; }
};

TEST_F(Scenes, OnlyWatchersHearOfPlacementChangesInTheOrderOfTheComponents) {
    std::string heard;
    SceneObject& object = world.Create("Object");
    for (const char* name : {"a", "b", "c"}) {
        auto& watcher = object.Add<NamedWatcher>();
        watcher.name = name;
        watcher.heard = &heard;
    }
    // Looks up by present position, so the indices would shift once a watcher has been removed
    // from the object.
    const auto watcher = [&](int index) { return static_cast<NamedWatcher*>(object.Components()[index].get()); };
    watcher(2)->Watch();
    watcher(0)->Watch();
    // Asking twice does not add a second delivery, and the order of asking does not matter: 2
    // asked before 0, yet "ac" is heard.
    watcher(2)->Watch();
    object.Position();
    object.SetLocalPosition({1, 0, 0});
    EXPECT_EQ(heard, "ac");

    // Without this read the next move would not be announced at all, because the first change
    // would still be pending.
    object.Position();
    watcher(0)->Destroy();
    world.Tick(FrameSeconds);
    object.SetLocalPosition({2, 0, 0});
    EXPECT_EQ(heard, "acc");
}

TEST_F(Scenes, APoseSetToWhatItIsChangesNothingButNegativeZeroIsAChange) {
    SceneObject& root = world.Create("Root");
    SceneObject& hand = root.AddChild("Hand");
    root.SetLocalPose({{1, 2, 3}, Quaternion::Euler(0, 90, 0), {1, 1, 2}});
    auto& probe = hand.Add<PlacementProbe>();
    // The read also arms the probe: with a stale pose, a needless announcement from the calls
    // below would go uncounted.
    const Vector3 before = hand.Position();

    root.SetLocalPosition({1, 2, 3});
    root.SetLocalScale({1, 1, 2});
    root.SetLocalPose(root.LocalPose());
    hand.SetLocalRotation(Quaternion::Identity);
    EXPECT_EQ(probe.changes, 0);
    EXPECT_TRUE(Identical(hand.Position(), before));

    // Zero and negative zero compare equal with ==, so a setter that skips unchanged values has to
    // compare bits to let this one through.
    hand.SetLocalPosition({-0.0F, 0, 0});
    EXPECT_EQ(probe.changes, 1);
    EXPECT_TRUE(std::signbit(hand.LocalPosition().x));
}

/// Bit for bit the same.
bool SamePose(const Pose& a, const Pose& b) {
    return Identical(a.position, b.position) && Identical(a.rotation, b.rotation) && Identical(a.scale, b.scale);
}

// Works out the world pose from local poses alone, never from a remembered world pose. It
// multiplies from the root downwards, and as floating-point products depend on their grouping, the
// remembered pose has to be built in the same order to match bit for bit.
Pose ChainedPose(const SceneObject& object) {
    return object.Parent() != nullptr ? ChainedPose(*object.Parent()) * object.LocalPose() : object.LocalPose();
}

TEST_F(Scenes, RememberedWorldPosesAndPlacementChangesKeepUpWithMovesReadsAndReparenting) {
    // A tree of six, each watched: 0 is the root, 1 and 2 lie under it, 3 under 1, 4 under 3, 5 under 2.
    std::vector<SceneObject*> objects{&world.Create("0")};
    for (const int parent : {0, 0, 1, 3, 2}) {
        objects.push_back(&objects[parent]->AddChild(Format("{0}", objects.size())));
    }
    std::vector<PlacementProbe*> probes;
    for (SceneObject* object : objects) {
        probes.push_back(&object->Add<PlacementProbe>());
    }
    std::vector<Pose> lastRead(objects.size());
    // -1 marks an object that has not been read yet, for which there is no earlier pose to compare
    // with.
    std::vector<int> changesAtRead(objects.size(), -1);
    const auto read = [&](std::size_t index) {
        const Pose& pose = objects[index]->WorldPose();
        // ASSERT leaves only this lambda on failure, so the steps of the test go on after it.
        ASSERT_TRUE(SamePose(pose, ChainedPose(*objects[index]))) << objects[index]->Path();
        // A pose that differs from the one read before must have been announced since.
        if (!SamePose(pose, lastRead[index]) && changesAtRead[index] >= 0) {
            EXPECT_GT(probes[index]->changes, changesAtRead[index]) << objects[index]->Path();
        }
        lastRead[index] = pose;
        changesAtRead[index] = probes[index]->changes;
    };

    std::mt19937 random(7);
    const auto pick = [&](std::size_t count) {
        return std::uniform_int_distribution<std::size_t>(0, count - 1)(random);
    };
    // Whole numbers from -2 to 2. So small a range often repeats a value that is already set,
    // which tries the path where nothing changes.
    const auto number = [&] { return static_cast<float>(pick(5)) - 2; };
    for (int step = 0; step < 2000; ++step) {
        SceneObject& object = *objects[pick(objects.size())];
        switch (pick(7)) {
        case 0:
            // Braced arguments are evaluated from left to right, so the draws are made in a fixed
            // order. In plain function arguments the order would be up to the compiler.
            object.SetLocalPosition({number(), number(), number()});
            break;
        case 1:
            object.SetLocalEulerAngles({0, 90 * number(), 45 * number()});
            break;
        case 2:
            object.SetPosition({number(), 0, number()});
            break;
        case 3:
            object.SetRotation(Quaternion::Euler(30 * number(), 0, 0));
            break;
        case 4:
            // Sets the value already there. This must not disturb a remembered pose.
            object.SetLocalPosition(object.LocalPosition());
            break;
        case 5: {
            SceneObject* parent = pick(4) == 0 ? nullptr : objects[pick(objects.size())];
            // Skips a parent that lies within the object, since SetParent throws on a loop.
            if (parent == nullptr || !parent->IsWithin(object)) {
                object.SetParent(parent, pick(2) == 0 ? Keep::WorldPose : Keep::LocalPose);
            }
            break;
        }
        default:
            read(pick(objects.size()));
            break;
        }
    }
    // Moves made after an object's last read would otherwise go unchecked.
    for (std::size_t index = 0; index < objects.size(); ++index) {
        read(index);
    }
}

// Not a SceneComponent, so getting from a component to it takes a dynamic_cast across the class
// and not a plain conversion from base to derived.
struct ISwitch {
    virtual ~ISwitch() = default;
    virtual int Setting() const = 0;
};

struct Dial : SceneComponent {};

// Has two base classes, so its ISwitch part lies at another address than its component part. A
// lookup has to return the adjusted pointer.
struct Lever final : Dial, ISwitch {
    int setting = 0;
    int Setting() const override { return setting; }
};

struct Knob final : SceneComponent, ISwitch {
    int Setting() const override { return -1; }
};

TEST_F(Scenes, TypedLookupsFindClassesAndInterfacesAgainAndAgain) {
    SceneObject& panel = world.Create("Panel");
    SceneObject& row = panel.AddChild("Row");
    panel.Add<Probe>();
    row.Add<Knob>();
    Lever& lever = row.Add<Lever>();
    lever.setting = 3;
    // The later rounds ask the same questions again, so an answer remembered from the first round
    // has to be as good as a fresh one.
    for (int round = 0; round < 3; ++round) {
        SCOPED_TRACE(round);
        EXPECT_EQ(row.Find<Dial>(), &lever);
        EXPECT_EQ(row.Find<const Lever>(), &lever);
        // The row holds two switches and the one added first wins: Knob with -1, not Lever with 3.
        EXPECT_EQ(row.Find<ISwitch>()->Setting(), -1);
        // Find looks at the object itself only. The switches sit on its child.
        EXPECT_EQ(panel.Find<ISwitch>(), nullptr);
        EXPECT_EQ(panel.FindInChildren<Dial>(), &lever);
        EXPECT_NE(row.FindInParents<Probe>(), nullptr);
        EXPECT_EQ(lever.Object().FindInParents<Lever>(), &lever);
        std::vector<int> settings;
        for (const ISwitch* one : world.FindAll<ISwitch>()) {
            settings.push_back(one->Setting());
        }
        EXPECT_EQ(settings, (std::vector{-1, 3}));
        // The search includes the object it starts from: the panel's Probe and the row's Knob and
        // Lever make three.
        EXPECT_EQ(panel.FindAllInChildren<SceneComponent>().size(), 3U);
    }
}

// Each N makes a class of its own with its own type information, which gives the tests as many
// distinct component classes as they want.
template <int N>
struct Numbered final : Dial, ISwitch {
    int Setting() const override { return N; }
};

// The comma fold runs from left to right, so the child at index i holds the class numbered i. The
// tests rely on this when they compare Setting() with the index.
template <int... N>
void AddNumbered(SceneObject& object, std::integer_sequence<int, N...>) {
    (object.AddChild("Numbered").Add<Numbered<N>>(), ...);
}

// Far more classes and kinds than the first slots of the table of casts can tell apart, so that many share a slot
// and trade places in it as they are looked up in turn.
TEST_F(Scenes, TypedLookupsOfManyClassesThatShareSlotsFindEachOne) {
    constexpr int Classes = 96;
    SceneObject& shelf = world.Create("Shelf");
    AddNumbered(shelf, std::make_integer_sequence<int, Classes>());
    for (int round = 0; round < 4; ++round) {
        // Steps through the classes by 7, 14, 21 and 28, modulo 96. As 7 shares no factor with 96,
        // the first round meets each class once; the later ones come back to some of them in
        // another sequence.
        for (int index = 0; index < Classes; ++index) {
            // In another order each round.
            const int wanted = (index * (round + 1) * 7) % Classes;
            SceneObject& object = *shelf.Children()[static_cast<std::size_t>(wanted)];
            ISwitch* found = object.Find<ISwitch>();
            ASSERT_NE(found, nullptr);
            // Both pointers must lead to the same object. The two kinds lie at different addresses
            // within it, so an entry mistaken for another kind's would show here.
            EXPECT_EQ(object.Find<Dial>(), dynamic_cast<Dial*>(found));
            EXPECT_EQ(object.Find<Lever>(), nullptr);
            EXPECT_EQ(object.Find<Knob>(), nullptr);
            EXPECT_EQ(object.Find<Probe>(), nullptr);
            EXPECT_EQ(found->Setting(), wanted);
        }
    }
}

// Each pair of a class and a kind is cast once, however the pairs fall in the table's slots and as it grows.
TEST_F(Scenes, TheTableOfCastsCastsEachClassOnceForEachKind) {
    constexpr int Classes = 96;
    SceneObject& shelf = world.Create("Shelf");
    AddNumbered(shelf, std::make_integer_sequence<int, Classes>());
    // Static, so that the lambdas below can count without capturing anything. It outlives the
    // test, hence the reset before use when the test is repeated in one process.
    static int casts = 0;
    casts = 0;
    const ComponentKind switches{&typeid(ISwitch),
                                 [](SceneComponent& component) -> void* {
                                     ++casts;
                                     return dynamic_cast<ISwitch*>(&component);
                                 },
                                 false};
    const ComponentKind levers{&typeid(Lever),
                               [](SceneComponent& component) -> void* {
                                   ++casts;
                                   return dynamic_cast<Lever*>(&component);
                               },
                               false};
    ComponentCasts table;
    for (int round = 0; round < 3; ++round) {
        for (int index = 0; index < Classes; ++index) {
            const int wanted = (index * (round + 1) * 7) % Classes;
            SceneComponent& component = *shelf.Children()[static_cast<std::size_t>(wanted)]->Components().front();
            // The pointer went into void* as an ISwitch*, so it must be taken out as exactly that.
            // Casting it to another base would skip the adjustment of the address.
            auto* found = static_cast<ISwitch*>(table.Cast(component, switches));
            ASSERT_EQ(found, dynamic_cast<ISwitch*>(&component));
            EXPECT_EQ(found->Setting(), wanted);
            // None of these classes is a Lever. The null result has to be remembered like any
            // other, or each round would cast again.
            EXPECT_EQ(table.Cast(component, levers), nullptr);
        }
        // The first round meets all 96 classes with two kinds, which makes 192 casts. The number
        // must still be 192 after the second and third rounds.
        EXPECT_EQ(casts, 2 * Classes) << round;
    }
}

struct Counter {
    int count = 0;
};

TEST_F(Scenes, AServiceCanBeReplacedWithdrawnAndMadeAgain) {
    // Get makes the service if there is none, while Find only looks and returns null.
    Counter& first = world.Get<Counter>();
    first.count = 5;
    EXPECT_EQ(&world.Get<Counter>(), &first);
    EXPECT_EQ(world.Find<const Counter>(), &first);

    Counter lent;
    // The world hands out this very object and not a copy, so it has to be withdrawn before the
    // local goes out of scope.
    world.Lend(lent);
    EXPECT_EQ(world.Find<Counter>(), &lent);
    // Withdrawing does not bring back the service that was replaced. Doing it again with nothing
    // there is allowed.
    world.Withdraw<Counter>();
    EXPECT_EQ(world.Find<Counter>(), nullptr);
    world.Withdraw<Counter>();
    // A newly made counter starts at 0. The former one would have shown 5.
    EXPECT_EQ(world.Get<Counter>().count, 0);

    const SceneWorld other;
    EXPECT_EQ(other.Find<Counter>(), nullptr);
}

TEST_F(Scenes, OnlyKeptObjectsSurviveAChangeOfScene) {
    const Ref<SceneObject> kept = world.Create("Kept");
    const Ref<SceneObject> lost = world.Create("Lost");
    world.KeepAcrossScenes(*kept);
    // No tick follows, so when called outside a callback the change of scene has to be complete by
    // the time it returns.
    world.ReplaceScenes("Next");
    EXPECT_TRUE(kept);
    // Going through a Ref whose object is gone throws an exception instead of reading freed
    // memory.
    EXPECT_THROW(lost->Name(), Exception);
}

/// An object left inactive to be copied, with `count` children named `prefix` and their number, and an object outside
/// it.
struct Copied {
    SceneObject& original;
    Ref<SceneObject> outside;
};

Copied CopySource(SceneWorld& world, const std::string& name, const std::string& prefix, int count) {
    SceneObject& original = world.Create(name);
    original.SetActive(false);
    for (int i = 0; i < count; ++i) {
        world.Create(Format("{0}{1}", prefix, i), &original);
    }
    return {original, world.Create("Outside")};
}

/// Holds values that a copy cannot take as plain bytes, and a reference that a copy turns to its own objects.
struct Carrier final : SceneComponent {
    // Strings and vectors own heap memory. Copied as raw bytes, two components would point at the
    // same buffer and both would free it.
    std::vector<std::string> texts;
    std::string name;
    Ref<SceneObject> target;

    void Describe(Fields& fields) override {
        FieldCopier::Plain(fields, texts, [&] { fields("texts", texts); });
        FieldCopier::Plain(fields, name, [&] { fields("name", name); });
        // Described directly and not through Plain, as the copier has to see the reference to be
        // able to turn it to the copied object.
        fields("target", target);
    }
};

TEST_F(Scenes, CopiesTakeValuesThatAreNotPlainBytesExactlyAndReferToTheirOwnObjects) {
    // Many values and references in one copy, and a copy again after it by the same copier.
    constexpr int Children = 300;
    // The first member is a reference, so the const of the binding does not reach the object and
    // components can still be added to it.
    const auto [original, outside] = CopySource(world, "Original", "Child", Children);
    for (int i = 0; i < Children; ++i) {
        SceneObject& child = *original.Children()[static_cast<std::size_t>(i)];
        auto& carrier = child.Add<Carrier>();
        // Forty characters are more than the usual in-place buffer of a std::string holds, so this
        // text has storage of its own, while the short number beside it normally has none.
        carrier.texts = {std::string(40, static_cast<char>('a' + i % 26)), ToText(i)};
        carrier.name = Format("a name long enough to need room of its own, number {0}", i);
        carrier.target = i % 2 == 0 ? &child : outside.Get();
    }
    for (int round = 0; round < 2; ++round) {
        const SceneObject& copy = world.Instantiate(original);
        EXPECT_EQ(copy.Name(), "Original(Clone)");
        ASSERT_EQ(copy.Children().size(), static_cast<std::size_t>(Children));
        for (int i = 0; i < Children; ++i) {
            const SceneObject& child = *copy.Children()[i];
            const auto& carrier = child.Get<Carrier>();
            const auto& source = original.Children()[i]->Get<Carrier>();
            EXPECT_EQ(child.Name(), Format("Child{0}", i)) << "only the copy's root takes the suffix";
            EXPECT_EQ(carrier.texts, source.texts);
            EXPECT_EQ(carrier.name, source.name);
            // A reference into the copied tree moves to the matching new child. One that leads out
            // of it keeps pointing at the same object.
            EXPECT_EQ(carrier.target.Get(), i % 2 == 0 ? &child : outside.Get());
        }
    }
}

/// A part of a kit: a record nested in a component, with a reference of its own.
struct KitPart {
    std::string label;
    Vector3 offset;
    Ref<SceneObject> at;

    void Describe(Fields& fields) {
        fields("label", label);
        fields("offset", offset);
        fields("at", at);
    }
};

// The gap between the values means that a copy has to carry the value itself and not the position
// in the list.
enum class KitMode { Idle, Busy = 7 };

/// Every kind of field that a copy takes: texts, lists, optionals, nested records, maps and references.
struct Kit final : SceneComponent {
    std::string name;
    KitMode mode = KitMode::Idle;
    std::vector<float> weights;
    std::vector<std::string> tags;
    Maybe<Color> tint;
    // This and `nothing` are left unset by the tests, so that the empty state is copied as well.
    Maybe<int> none;
    Quaternion turn;
    LayerMask mask;
    KitPart main;
    std::vector<KitPart> parts;
    std::map<std::string, int> counts;
    Ref<SceneObject> self;
    Ref<SceneObject> outside;
    Ref<SceneObject> nothing;
    Ref<Kit> sibling;

    void Describe(Fields& fields) override {
        fields("name", name);
        fields("mode", mode);
        fields("weights", weights);
        fields("tags", tags);
        fields("tint", tint);
        fields("none", none);
        fields("turn", turn);
        fields("mask", mask);
        fields("main", main);
        fields("parts", parts);
        fields("counts", counts);
        fields("self", self);
        fields("outside", outside);
        fields("nothing", nothing);
        fields("sibling", sibling);
    }
};

TEST_F(Scenes, ACopyTakesEveryKindOfFieldExactlyAndPointsItsReferencesAtItsOwnObjects) {
    constexpr int Kits = 3;
    const auto [original, outside] = CopySource(world, "Kits", "Kit", Kits);
    // All kits are added before any is filled in, because each one refers to a neighbour: kit 0
    // takes kit 2 as its sibling.
    for (const auto& kit : original.Children()) {
        kit->Add<Kit>();
    }
    const auto objectAt = [](const SceneObject& root, int i) { return root.Children()[static_cast<std::size_t>(i)]; };
    for (int i = 0; i < Kits; ++i) {
        SceneObject& object = *objectAt(original, i);
        auto& kit = object.Get<Kit>();
        // Empty and long texts, lists of 0, 3 and 6 weights, and a missing tint for kit 1 put the
        // empty cases beside the full ones.
        kit.name = i == 0 ? "" : Format("kit number {0}, named at length so that it needs room of its own", i);
        kit.mode = i % 2 == 0 ? KitMode::Busy : KitMode::Idle;
        kit.weights = std::vector<float>(static_cast<std::size_t>(i * 3), 0.25F * static_cast<float>(i));
        kit.tags = {"", Format("tag{0}", i)};
        kit.tint = i == 1 ? Maybe<Color>() : Maybe<Color>(Color{0.1F, 0.2F, 0.3F, 0.5F * static_cast<float>(i)});
        kit.turn = Quaternion::Euler({10.0F * static_cast<float>(i), 20, 30});
        kit.mask = LayerMask{1 << i};
        // Points at the next kit and `sibling` at the previous one, both wrapping round. Some
        // references thus lead to objects later in the tree, which a copy made in order has not
        // reached when it meets them.
        kit.main = {Format("main{0}", i), {1, 2, static_cast<float>(i)}, objectAt(original, (i + 1) % Kits)};
        kit.parts = {{"near", {0, 1, 0}, &object}, {"far", {}, outside}, {"none", {}, nullptr}};
        kit.counts = {{"a", i}, {"b", -i}};
        kit.self = &object;
        kit.outside = outside;
        kit.sibling = &objectAt(original, (i + Kits - 1) % Kits)->Get<Kit>();
    }
    // Copies the same original twice. The second copy's references must lead to its own objects
    // and not to those of the first.
    for (int round = 0; round < 2; ++round) {
        const SceneObject& copy = world.Instantiate(original);
        for (int i = 0; i < Kits; ++i) {
            const auto& source = objectAt(original, i)->Get<Kit>();
            const auto& kit = objectAt(copy, i)->Get<Kit>();
            EXPECT_EQ(kit.name, source.name);
            EXPECT_EQ(kit.mode, source.mode);
            EXPECT_EQ(kit.weights, source.weights);
            EXPECT_EQ(kit.tags, source.tags);
            EXPECT_EQ(kit.tint, source.tint);
            EXPECT_FALSE(kit.none);
            EXPECT_EQ(kit.turn, source.turn);
            EXPECT_EQ(kit.mask.bits, source.mask.bits);
            EXPECT_EQ(kit.main.label, source.main.label);
            EXPECT_EQ(kit.main.offset, source.main.offset);
            EXPECT_EQ(kit.main.at.Get(), objectAt(copy, (i + 1) % Kits));
            ASSERT_EQ(kit.parts.size(), 3U);
            EXPECT_EQ(kit.parts[0].label, "near");
            EXPECT_EQ(kit.parts[0].offset, (Vector3{0, 1, 0}));
            EXPECT_EQ(kit.parts[0].at.Get(), objectAt(copy, i));
            EXPECT_EQ(kit.parts[1].at.Get(), outside.Get());
            EXPECT_EQ(kit.parts[2].at.Get(), nullptr);
            EXPECT_EQ(kit.counts, source.counts);
            EXPECT_EQ(kit.self.Get(), objectAt(copy, i));
            EXPECT_EQ(kit.outside.Get(), outside.Get());
            EXPECT_EQ(kit.nothing.Get(), nullptr);
            EXPECT_EQ(kit.sibling.Get(), &objectAt(copy, (i + Kits - 1) % Kits)->Get<Kit>());
        }
    }
}

/// Describes a field only as it is written, which a copy cannot follow.
struct OneSided final : SceneComponent {
    int kept = 0;

    void Describe(Fields& fields) override {
        // The original gives one field while it is written and the new twin takes none when it is
        // read, so the two sides no longer match.
        if (fields.IsWriting()) {
            fields("kept", kept);
        }
    }
};

TEST_F(Scenes, ACopyWhoseTwinTakesFewerFieldsThanItsOriginalGaveFails) {
    SceneObject& original = world.Create("OneSided");
    original.SetActive(false);
    original.Add<OneSided>();
    EXPECT_THROW(world.Instantiate(original), InvalidOperationException);
    // The copier is fit to copy again.
    SceneObject& fine = world.Create("Fine");
    fine.SetActive(false);
    // Here the component sits on the root and refers to it, so the copy must also map the root
    // itself. State left behind by the failed copy would upset this one.
    fine.Add<Kit>().self = &fine;
    const SceneObject& copy = world.Instantiate(fine);
    EXPECT_EQ(copy.Get<Kit>().self.Get(), &copy);
}

} // namespace
} // namespace Qel::Platform
