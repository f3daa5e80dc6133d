/*
 * Exercises the life of loaded templates, from request through caching and eviction to the release
 * of a whole context, and then the pools that reuse objects. The fixture works on a temporary
 * content folder and a clock moved by hand. Tests request templates through the contexts, let time
 * pass, and look at whether a Ref to the template still tests true. That is the sign used for
 * eviction, since a Ref turns false once its object is destroyed.
 */
#include <gtest/gtest.h>

#include "base/clock.h"
#include "base/files.h"
#include "client/core/core_content.h"
#include "client/core/pools/engine_pools.h"
#include "client/core/pools/pool_manager.h"
#include "client/core/resources/resources_context_manager.h"
#include "client/core/resources/template_warm_up.h"
#include "client/core/routines/scene_time_providers.h"
#include "client/core/utils/id_generator.h"
#include "client/support/runtime.h"
#include "support/log_guard.h"
#include "support/throws.h"

namespace Qel::Lumo::Client {
namespace {

using ResourcesContextsMap::Battle;
using ResourcesContextsMap::EmbeddedUi;
using Testing::ThrownMessage;

// Counts the calls of ResourceLoad, so a test can tell a template served again from one
// initialized again.
struct Probe final : SceneComponent, IResourceInitializer {
    void ResourceLoad() override { ++loads; }

    int loads = 0;
};

class Resources : public testing::Test, public Testing::Runtime {
protected:
    Resources() {
        // The copied folder brings the real contexts and cache rules into the tests. Without the
        // recursive option, the files directly inside it are taken and subfolders are not.
        std::filesystem::copy(Files::ContentFolder() / "ResourceSystem", folder.Path() / "ResourceSystem");
        AddCoreContent(assets.Types());
        assets.Types().Add<Probe>("Probe");
        Write("Things/cached", "components: [{Probe: {}}]");
        Write("Things/plain", "components: [{ResourceBehaviour: {}}, {NonCacheResourceComponent: {}}]");
        contexts = MakeGameResourceContexts(system, assets, aggregators);
    }

    void Write(const std::string& path, std::string_view text) {
        Files::WriteAtomically(folder.Path() / (path + ".yaml"), text);
    }

    /// Gets a template and releases it at once.
    Ref<SceneObject> Touch(const std::string& path) {
        // Counts as one use of the template. The object still exists when this returns, even if it
        // is not cached, because it is destroyed in a later tick. The returned Ref therefore lets
        // a test watch it go.
        const auto handle = contexts->GetAsset<SceneObject>(path, EmbeddedUi);
        contexts->ReleaseAssetHolder(handle);
        return handle.Value();
    }

    // The clock moves first, and the 20 ticks after it give the system frames in which to notice
    // the new time and evict.
    void Pass(double seconds) {
        clock.Advance(TimeSpan::FromSeconds(seconds));
        Tick(20);
    }

    Testing::LogGuard log;
    ManualClock clock;
    // Puts the manual clock in place before assets, system and contexts are built. Members are
    // destroyed in reverse, so contexts goes before the system it was made from, and the clock
    // goes last.
    ScopedClock scope{clock};
    TemporaryFolder folder;
    SceneWorld world;
    Assets& assets = Assets::Install(world, folder.Path(), {});
    ResourceSystem system{assets, aggregators};
    std::unique_ptr<IResourceContextManager> contexts;
};

TEST_F(Resources, CachedTemplateLivesAsLongAsItsUsesHaveEarned) {
    struct Case {
        double firstGap;
        double lifetime;
    };
    // Three uses within 600 s earn 900 s; one exactly 600 s ago no longer counts.
    for (const auto [firstGap, lifetime] : {Case{599, 900}, Case{600, 60}}) {
        // Held through the whole first gap, so the template can't expire before the two touches.
        // In the second round the uses of the first are at least 901 s old and no longer count.
        const auto held = contexts->GetAsset<SceneObject>("Things/cached", EmbeddedUi);
        Pass(firstGap);
        Touch("Things/cached");
        const Ref<SceneObject> cached = Touch("Things/cached");
        EXPECT_EQ(cached->Get<Probe>().loads, 1);
        contexts->ReleaseAssetHolder(held);
        // The second release of the same handle must have no effect.
        contexts->ReleaseAssetHolder(held);
        Pass(lifetime);
        EXPECT_TRUE(cached);
        // At exactly 900 or 60 s the template is still there; one second more evicts it. After
        // that the old handle throws instead of giving a dead object.
        Pass(1);
        EXPECT_FALSE(cached);
        EXPECT_THROW(held.Value(), ObjectDisposedException);
    }
}

TEST_F(Resources, AHitCancelsTheEvictionAndUncachedTemplatesGoAtOnce) {
    const Ref<SceneObject> plain = Touch("Things/plain");
    const Ref<SceneObject> cached = Touch("Things/cached");
    Pass(59);
    EXPECT_FALSE(plain);
    // Requested at 59 s, just before its 60 s run out. The handle is dropped without a release,
    // and dropping alone does not end the use, so the template outlasts the next 5000 s.
    contexts->GetAsset<SceneObject>("Things/cached", EmbeddedUi);
    Pass(5000);
    EXPECT_TRUE(cached);
}

TEST_F(Resources, WarmUpLoadsAheadSkipsWhatIsMissingAndKeepsTheTemplatesUntilReleased) {
    TemplateWarmUp warmUp(*contexts, EmbeddedUi, {"Things/cached", "Nothing", "Things/plain"});
    warmUp.Step();
    // With its file gone, the template can come from memory alone, which proves that Step loaded
    // the first name.
    std::filesystem::remove(folder.Path() / "Things/cached.yaml");
    const Ref<SceneObject> cached = Touch("Things/cached");
    EXPECT_EQ(cached->Get<Probe>().loads, 1);
    // Unlike a direct request for "Nothing", which throws, the warm-up logs the name and goes on
    // to the next.
    warmUp.LoadAll();
    EXPECT_TRUE(warmUp.IsDone());
    EXPECT_TRUE(log.Contains("Nothing was not loaded ahead"));
    const Ref<SceneObject> plain = Touch("Things/plain");
    Pass(1);
    // A template that is not cached would be gone by now; the warm-up's own hold keeps it.
    EXPECT_TRUE(plain);
    warmUp.Release();
    // A step after the release must not load the names again, or "Things/plain" would be held once
    // more. The cached template stays, since its lifetime has just begun.
    warmUp.Step();
    Pass(1);
    EXPECT_FALSE(plain);
    EXPECT_TRUE(cached);
}

// The override for LinuxPlayer sets 5 s, so the template is gone after 6 where the default rules
// would give 60. This counts on the test running as that platform. A config with no rule at all is
// refused when the template is requested.
TEST_F(Resources, PlatformOverrideReplacesTheDefaultRules) {
    Write("Short", R"(components: [{ResourceBehaviour: {}}, {CachedResourceComponent: {cacheConfig: {platformConfigs: [
                        {platforms: [LinuxPlayer], cacheConfig: {usagesConfig: [{lifeTimeAfterLastRelease: 5}]}}]}}}])");
    Write("Empty",
          "components: [{ResourceBehaviour: {}}, {CachedResourceComponent: {cacheConfig: {platformConfigs: []}}}]");
    const Ref<SceneObject> cached = Touch("Short");
    Pass(6);
    EXPECT_FALSE(cached);
    EXPECT_EQ(ThrownMessage([&] { Touch("Empty"); }), "Cash config for: Empty. not valid");
}

TEST_F(Resources, ReleasingAContextLeavesNothingLoaded) {
    const auto all = contexts->GetAssets<SceneObject>("Things", EmbeddedUi);
    const auto probe = contexts->LoadAsset<Probe>("Things/cached", EmbeddedUi);
    // LoadAsset finishes in a later tick, and until then its value can't be read.
    EXPECT_THROW(probe.Value(), InvalidOperationException);
    Tick();
    const Ref<Probe> cached = probe.Value();
    // The group comes in the order of names, "cached" before "plain", so index 1 is the plain one.
    const Ref<SceneObject> plain = all.Value().at(1);
    Touch("Things/cached");
    // The group, component and single-object requests each initialize the one template, which
    // makes 3. Repeated requests of one kind don't add to the count.
    EXPECT_EQ(cached->loads, 3);
    const auto abandoned = contexts->LoadAsset<SceneObject>("Things/plain", EmbeddedUi);

    // Both templates go although their handles were not released. The load begun just before is
    // abandoned: it stays in Loading, so nobody should wait for it without another way out.
    contexts->ReleaseContext(EmbeddedUi);
    Tick();
    EXPECT_FALSE(cached || plain);
    EXPECT_EQ(abandoned.Status(), LoadingStatus::Loading);
    EXPECT_EQ(ThrownMessage([&] { Touch("Things/plain"); }),
              "ResourcesContextManager.GetAsset Context: embeddedUiResourceContext not loaded");
}

TEST_F(Resources, FailuresNameTheAsset) {
    EXPECT_EQ(ThrownMessage([&] { Touch("Nothing"); }), "GetAsset Asset name: Nothing. Loading failed");
    EXPECT_EQ(ThrownMessage([&] { system.GetAsset<Probe>("Things/plain"); }),
              "GetAsset Asset `Things/plain` doesn't have required component T");
    const auto missing = system.LoadAsset<SceneObject>("Nothing");
    // A load that fails does not throw at its waiter. The waiting routine simply completes, so the
    // caller has to look at the status.
    const auto waiting = routines.StartRoutine(Wait(missing));
    Tick();
    EXPECT_TRUE(waiting->IsCompleted());
    EXPECT_EQ(missing.Status(), LoadingStatus::Failed);
}

TEST_F(Resources, AFailedDownloadCanBeRepeated) {
    const auto initialized = system.Initialize();
    const auto failed = contexts->DownloadContext(Battle);
    // While a download runs, a second request gets the same operation back instead of starting
    // another.
    EXPECT_EQ(contexts->DownloadContext(Battle), failed);
    Tick();
    EXPECT_EQ(initialized->Status(), LoadingStatus::Success);
    EXPECT_EQ(failed->Status(), LoadingStatus::Failed);

    // The battle context needs these files, which the temporary folder lacks at first, so the
    // first download fails. A finished failure is not kept: the next request starts anew and
    // succeeds.
    for (const std::string robot : {"brawler", "spitfire", "leaper"}) {
        Write("Characters/" + robot, "name: Robot");
    }
    const auto repeated = contexts->DownloadContext(Battle);
    EXPECT_FALSE(contexts->ContextIsDownload(Battle));
    Tick();
    EXPECT_EQ(repeated->Status(), LoadingStatus::Success);
    EXPECT_TRUE(contexts->ContextIsDownload(Battle));
    // An operation that has completed can't be completed again with another result.
    EXPECT_THROW(LoadingOperation::Succeeded()->CompleteFail(), Exception);
    // At the top of the range the counter goes on from -INT32_MAX, one above INT32_MIN, instead of
    // overflowing.
    EXPECT_EQ(IdCounter(INT32_MAX).GetId(), -INT32_MAX);
}

TEST_F(Resources, TheFrameLoopDrivesTheSceneProviders) {
    auto& frames = world.Create("Time").Add<SceneComponentTimeProvider>();
    auto& steps = world.Create("Steps").Add<SceneComponentFixedStepTimeProvider>();
    world.Tick(0.05F);
    EXPECT_FLOAT_EQ(frames.Time(), 0.05F);
    // Fixed steps count whole: 0.04 s of the 0.05 s are used, and the remaining 0.01 s does not
    // make another step.
    EXPECT_FLOAT_EQ(steps.Time(), 0.04F);
    // The provider renames the object it is added to, which was created as "Time".
    EXPECT_EQ(frames.Object().Name(), "-SceneComponentTimeProvider");
}

struct Record : GenericPoolable {};

TEST(Pools, HandOutTheLastReturnedAndIgnoreASecondDispose) {
    PoolManager manager;
    auto& pool = manager.CreatePool<GenericPool<Record>>("records");
    const auto first = pool.GetItem();
    const auto second = manager.GetItemFromPool<std::shared_ptr<Record>>("records");
    first->Dispose();
    second->Dispose();
    // If this second return were counted, "first" would lie on top of "second" and be handed out
    // first, and later once more.
    first->Dispose();
    EXPECT_TRUE(pool.NoneAreUsed());
    EXPECT_EQ(pool.GetItem(), second);
    EXPECT_EQ(pool.GetItem(), first);

    EXPECT_EQ(ThrownMessage([&] { manager.CreatePool<GenericPool<Record>>("records"); }),
              "Pool with id records already registered");
    EXPECT_THROW(manager.GetPool<Ref<SceneObject>>("records"), PoolException);
    // A pool whose creation throws must not leave its id registered, which the next line checks.
    EXPECT_THROW(manager.CreatePool<EngineObjectsPool<SceneObject>>("objects"), PoolException);
    EXPECT_FALSE(manager.ExistPool("objects"));

    // Plain records work without the second argument, here null, and are reused like those of a
    // named pool.
    UniversalPool universal(manager, nullptr);
    const auto record = universal.GetItem<Record>();
    record->Dispose();
    EXPECT_EQ(universal.GetItem<Record>(), record);
}

TEST_F(Resources, PooledInstancesAreHiddenOrDestroyed) {
    const auto settings = std::make_shared<UiPoolSettings>();
    UiObjectsPool<Probe> pool;
    // Init fails without a template, and the same pool can still be initialized once the settings
    // are filled in.
    EXPECT_EQ(ThrownMessage([&] { pool.Init(settings); }), "Pool context is NULL");
    settings->Context = assets.Template("Things/cached");
    settings->Root = world.Create("Root");
    settings->Id = "cards";
    settings->PreloadCount = 2;
    pool.Init(settings);
    // One of the two preloaded instances dies outside the pool. GetItem must pass over it and hand
    // out the living one.
    settings->Root->Child(1).DestroyNow();

    const Ref<Probe> item = pool.GetItem();
    // Moved away from the root and reset in position, so the checks below show that returning it
    // restores both. A returned instance is hidden by its place, at y 100000, and not by being
    // destroyed.
    item->Object().SetParent(nullptr);
    item->Object().SetLocalPosition({});
    EXPECT_EQ(item->Object().Get<UiEnginePoolableObject>().OwnerPoolId, "cards");
    EnginePoolableObject::DisposeAny(item.Get());
    EXPECT_EQ(item->Object().Parent(), settings->Root.Get());
    EXPECT_EQ(item->Object().LocalPosition().y, 100000);

    // The pool shares these settings, so the change applies at once. GetItem hands out the same
    // instance again, and returning it now destroys it, which takes effect with the next tick.
    settings->Pooling = false;
    EnginePoolableObject::DisposeAny(pool.GetItem().Get());
    world.Tick(FrameSeconds);
    EXPECT_FALSE(item);
}

} // namespace
} // namespace Qel::Lumo::Client
