/*
 * Checks who holds the assets that views are made from, and for how long. The fixture stands
 * between the view service and the real asset manager: the service's requests and releases pass
 * through it and move a counter under the holder's id, so a test can ask at any point how many
 * holders are out. Pools age by a manual clock that only the tests move, while destroyed scene
 * objects still need real frames to go. Tests show views on entities, take views and entities away
 * in differing order, and compare the counts. A table of smaller cases runs on the same fixture
 * through a parameterised suite.
 */
#include <set>

#include <gtest/gtest.h>

#include "client/battle/game/engine_templates_database.h"
#include "client/battle/game/engine_view_service.h"
#include "client/support/running_battle.h"
#include "ecs_world/client_context.h"
#include "ecs_world/contexts.h"
#include "meta_model/economy/lumo_player.h"
#include "shared/entities/core_components.h"
#include "shared/foundation/lumo_exception.h"
#include "shared/foundation/processes.h"
#include "shared/foundation/resource_paths.h"
#include "shared/foundation/resources.h"
#include "shared/loadout/character_description.h"
#include "shared/views/view_components.h"
#include "shared/views/view_controller.h"
#include "shared/views/weapon_views.h"

namespace Qel::Lumo::Client {
namespace {

// The idle time after which the service may clean a pool. The cases below step to 1 ms short of it
// and then exactly onto it.
constexpr TimeSpan CleanupTimeout = TimeSpan::FromSeconds(120);

/// A view service beside that of a running battle, on a clock that stands still, whose requests for assets are
/// counted.
class ViewService : public RunningBattle, IResourceContextManager {
protected:
    ViewService() {
        Enter({.hasBots = false});
        // From here on time passes only where a test moves it; the battle beside the service stands still with it.
        clock.Advance(Clock::Uptime());
        clock.SetUtcNow(Clock::UtcNow());
        // The manual clock has been brought to the real readings first, so time doesn't jump for
        // the running battle when this scope takes over.
        stopsClock.emplace(clock);
        // The manager is a private base of this fixture. Inside emplace the conversion to it would
        // not be accessible, so it is made here; the tests, which are derived classes, go through
        // Counted for the same reason.
        views.emplace(static_cast<IResourceContextManager&>(*this), Service<IProcessAggregatorsFactory>(),
                      *Facade().PlayerState().Config.Value, CleanupTimeout);
    }

    /// The assets through this fixture, which counts them.
    IResourceContextManager& Counted() { return *this; }
    /// The holders taken and not given back.
    int Outstanding() const {
        // Counts ids whose balance is not zero, and not the sum of the balances. A holder released
        // twice stands at -1 and still shows up, where a sum would let it cancel out one that was
        // never released.
        return static_cast<int>(std::ranges::count_if(held, [](const auto& entry) { return entry.second != 0; }));
    }
    /// Each holder was given back exactly once.
    void ExpectAllGivenBack() const {
        for (const auto& [id, count] : held) {
            EXPECT_EQ(count, 0) << id;
        }
    }

    ClientEntity& NewEntity() { return contexts.client().CreateEntity(); }
    IViewController& ShowEffect(ClientEntity& entity) {
        // The tests rely on this template being pooled, while "Explosions/Robot" is made anew for
        // each view.
        return views->CreateVfx(contexts, entity, "Effects/Impact", {}, {}, nullptr);
    }
    /// Until the end of the frame, in which destroyed objects go.
    [[nodiscard]] bool IsDestroyed(const Ref<SceneObject>& object) {
        // The reference turns empty once its object is gone. Two frames are the limit, so a false
        // result serves the tests as proof that the object was kept.
        return RunUntil([&] { return !object; }, FrameSeconds * 2);
    }

    ManualClock clock;
    /// Outlives the service, whose pools read the clock to the end.
    std::optional<ScopedClock> stopsClock;
    /// By the holder's id: how often it was acquired, less how often it was released.
    std::map<int, int> held;
    Contexts contexts;
    // Declared last and therefore destroyed first: on its way out the service gives holders back
    // through this fixture, which writes to the map above.
    std::optional<EngineViewService> views;

private:
    IResourceContextManager& Real() { return Service<IResourceContextManager>(); }

    ResourceHolder Request(const AssetQuery& query, std::string_view contextName) override {
        ResourceHolder holder = Real().Request(query, contextName);
        // An id that is new starts at 0. Its entry stays after the release, so the size of the map
        // tells how many different holders were ever requested, and growth means that a new
        // request was made.
        ++held[holder.Id()];
        return holder;
    }
    void ReleaseAssetHolder(const ResourceHolder& holder) override {
        --held[holder.Id()];
        Real().ReleaseAssetHolder(holder);
    }
    void RegisterContext(std::unique_ptr<IResourcesContext>) override {}
    std::shared_ptr<ILoadingOperation> DownloadContext(std::string_view) override { return nullptr; }
    void ReleaseContext(std::string_view) override {}
    // Each context is reported as present, so a caller that asks first has no need of
    // DownloadContext, which has no operation to hand out here.
    bool ContextIsDownload(std::string_view) const override { return true; }
};

// An entity keeps the template of its view until the view is destroyed, or, for a pooled view, until the entity goes;
// the pooled instance keeps a holder of its own, which it takes only once.
TEST_F(ViewService, EachViewAndEachPooledInstanceHoldsItsTemplateUntilItGoes) {
    ClientEntity& first = NewEntity();
    IViewController& effect = ShowEffect(first);
    EXPECT_EQ(Outstanding(), 2) << "the entity's and the instance's";
    views->DestroyView(first, effect);
    ASSERT_TRUE(first.hasResourceHolder());
    EXPECT_FALSE(effect.Transform().IsActive());
    // The entity's own holder goes with it, which takes the count from 2 to 1. What remains
    // belongs to the idle instance in the pool.
    first.Destroy();
    EXPECT_EQ(Outstanding(), 1);
    EXPECT_EQ(views->TemplatesHeld(), 1U);
    ClientEntity& second = NewEntity();
    // The same address shows that the pool handed out its idle instance again. No second holder is
    // taken for it, as the count of 1 below confirms.
    EXPECT_EQ(&ShowEffect(second), &effect);
    views->DestroyView(second, effect);
    second.Destroy();
    EXPECT_EQ(Outstanding(), 1);

    ClientEntity& wreck = NewEntity();
    IViewController& explosion = *Await(views->CreateViewAsync(contexts, wreck, "Explosions/Robot"));
    ASSERT_TRUE(wreck.hasResourceHolder());
    // The entity records which manager its holder came from, and here that must be the counting
    // one.
    EXPECT_EQ(wreck.resourceHolder().manager, &Counted());
    EXPECT_EQ(views->TemplatesHeld(), 2U);
    const Ref<SceneObject> object(explosion.Transform());
    views->DestroyView(wreck, explosion);
    // An unpooled view takes its entity's holder along at once, without waiting for the entity to
    // go. The one holder still out is the pooled effect's.
    EXPECT_FALSE(wreck.hasResourceHolder());
    EXPECT_EQ(Outstanding(), 1);
    EXPECT_TRUE(IsDestroyed(object));
    wreck.Destroy();

    views.reset();
    // The check that follows would pass on an empty map, so this first makes sure that something
    // was counted.
    EXPECT_GT(held.size(), 1U);
    ExpectAllGivenBack();
}

// Whatever views and entities still hold when the battle ends is given back with the service, and only then.
TEST_F(ViewService, TheEndOfTheBattleGivesBackWhatItsViewsStillHold) {
    ClientEntity& shown = NewEntity();
    ShowEffect(shown);
    ClientEntity& robot = NewEntity();
    views->CreateView(contexts, robot, "Explosions/Robot");
    // Two for the pooled effect, one of its entity and one of its instance, and one for the
    // robot's entity.
    EXPECT_EQ(Outstanding(), 3);
    views.reset();
    ExpectAllGivenBack();
    // The entities outlive the service here. Destroying them must not give their holders back a
    // second time, which would leave a balance of -1.
    robot.Destroy();
    shown.Destroy();
    ExpectAllGivenBack();
}

// The battle's settings name the templates and counts; their idle views wait under one group, and each holds its
// template.
TEST_F(ViewService, PrewarmingFillsThePoolsThatTheSettingsNameUnderOneGroup) {
    const auto groups = [&] {
        std::set<const SceneObject*> found;
        // Idle views are inactive, so a search without them would miss the very pools that are
        // looked for.
        for (const IViewController* view : World().FindAll<IViewController>(Inactive::Include)) {
            const SceneObject* parent = view->Transform().Parent();
            if (parent != nullptr && parent->Name() == "projectiles") {
                found.insert(parent);
            }
        }
        return found;
    };
    // The running battle may have a group of the same name, so the new one is found by comparing
    // the groups before and after.
    const std::set<const SceneObject*> before = groups();
    PreWarmViewPoolSystem::Preload(*views, Counted());
    std::set<const SceneObject*> after = groups();
    std::erase_if(after, [&](const SceneObject* group) { return before.contains(group); });
    ASSERT_EQ(after.size(), 1U) << "one of its own, beside the battle's";
    std::map<std::string, int> made;
    for (const SceneObject* view : (*after.begin())->Children()) {
        ++made[view->Name()];
        EXPECT_FALSE(view->IsActive());
    }
    EXPECT_EQ(made,
              (std::map<std::string, int>{
                  {"Missile(Clone)", 16}, {"PlasmaBolt(Clone)", 16}, {"Rocket(Clone)", 16}, {"Shell(Clone)", 8}}));
    EXPECT_EQ(views->TemplatesHeld(), 4U) << "the four templates, and not the settings";
    // No entity has a view yet, so the 56 holders are those of the idle instances alone.
    EXPECT_EQ(Outstanding(), 16 + 16 + 16 + 8) << "a holder for each instance";
    views.reset();
    ExpectAllGivenBack();
}

// The robot's and the weapon's ids are their meta ids, in any case; only a description that is handed out keeps its
// template.
TEST_F(ViewService, TheDatabaseHandsOutDescriptionsByMetaIdAndKeepsOnlyTheirTemplates) {
    EngineTemplatesDatabaseService database(ResourcesContextsMap::Battle, Counted());
    ResourceHolder robot;
    EXPECT_GT(database.GetCharacterDescription("Spitfire", robot).HitPoints(), 0U);
    ResourceHolder weapon;
    EXPECT_FALSE(database.GetWeaponDescription("Vezavid_Chaingun", weapon).BattleHudIcon().empty());
    EXPECT_EQ(held[robot.Id()], 1);
    EXPECT_EQ(held[weapon.Id()], 1);

    ResourceHolder none;
    // EXPECT_THROW checks only the type of the exception. The inner block reads the message and
    // throws again, so that both are checked.
    EXPECT_THROW(
        {
            try {
                // This id exists, but as a weapon's, and so must not be found among the
                // characters.
                database.GetCharacterDescription("Vezavid_Chaingun", none);
            } catch (const LumoException& error) {
                EXPECT_STREQ(error.what(), "Character description not found (character_meta_id=Vezavid_Chaingun)");
                throw;
            }
        },
        LumoException);
    EXPECT_THROW(database.GetWeaponDescription("NoSuchWeapon", none), LumoException);
    // A lookup that fails leaves the caller's holder empty, so there is nothing to release.
    EXPECT_FALSE(none);

    database.ReleaseResource(robot);
    database.ReleaseResource(weapon);
    database.Dispose();
    ExpectAllGivenBack();
}

TEST_F(ViewService, MakesNoViewForAnEntityThatIsGoneWhenItsTemplateArrives) {
    // The entity goes at two different moments: before the service has asked for the template, and
    // after it has asked but before the view is complete.
    for (const bool loadHasBegun : {false, true}) {
        ClientEntity& entity = NewEntity();
        const auto view = views->CreateViewAsync(contexts, entity, "Explosions/Robot");
        if (loadHasBegun) {
            const std::size_t requests = held.size();
            // A larger map means that the request was made. Waiting any longer could let the load
            // finish, and the check below would then fail.
            ASSERT_TRUE(RunUntil([&] { return held.size() > requests; }));
        }
        ASSERT_FALSE(view.IsCompleted());
        entity.Destroy();
        EXPECT_THROW(Await(view), OperationCanceledException);
        EXPECT_EQ(World().FindObject("Robot(Clone)"), nullptr);
        EXPECT_EQ(Outstanding(), 0) << "the load's holder is given back";
    }
}

/// One of the service's own rules, with the templates of the game.
struct EdgeCase {
    const char* name;
    // The class is declared right here in the signature, because its definition further down needs
    // EdgeCase as its parameter type.
    std::function<void(class ViewServiceEdges&)> check;
};

// GoogleTest finds this function by the argument's type and prints a failing case by its name;
// without it the output would be raw bytes.
void PrintTo(const EdgeCase& edge, std::ostream* out) {
    *out << edge.name;
}

// The checks are lambdas outside the class and see only public members, so the protected ones they
// need are made public here.
class ViewServiceEdges : public ViewService, public testing::WithParamInterface<EdgeCase> {
public:
    using RunningGame::Await;
    using RunningGame::FrameSeconds;
    using RunningGame::RunFor;
    using RunningGame::World;
    using ViewService::clock;
    using ViewService::contexts;
    using ViewService::held;
    using ViewService::IsDestroyed;
    using ViewService::NewEntity;
    using ViewService::Outstanding;
    using ViewService::ShowEffect;
    using ViewService::views;

    IViewController& ShowRobotWreck(ClientEntity& entity) {
        return views->CreateView(contexts, entity, "Explosions/Robot");
    }
    /// Returns it to the pool, and lets its entity go.
    void PutAway(ClientEntity& entity, IViewController& view) {
        views->DestroyView(entity, view);
        entity.Destroy();
    }
};

// Each row runs as a test of its own with a fresh fixture, so counts, pools and clock don't carry
// over from one row to the next.
const EdgeCase EdgeCases[] = {
    {"AnEntityThatHasAViewLoadsNothing",
     [](ViewServiceEdges& test) {
         ClientEntity& entity = test.NewEntity();
         IViewController& view = test.ShowRobotWreck(entity);
         // The whole map is compared and not just the number outstanding. A holder that was
         // requested and given back at once would leave an entry of 0 and so be noticed.
         const std::map<int, int> before = test.held;
         EXPECT_EQ(&test.ShowRobotWreck(entity), &view);
         EXPECT_EQ(&*test.Await(test.views->CreateViewAsync(test.contexts, entity, "Explosions/Robot")), &view);
         EXPECT_EQ(test.held, before);
     }},
    {"AnInstanceIsNamedAfterTheOwnerAndTheIdentityOfItsEntity",
     [](ViewServiceEdges& test) {
         // The comma belongs to the owner's part and stays even when no identity follows. Only an
         // entity with neither keeps the "(Clone)" name.
         const struct {
             bool hasOwner;
             bool hasIdentity;
             const char* name;
         } rows[] = {{true, true, "Robot(actor_id=7,entity_id=12)"},
                     {true, false, "Robot(actor_id=7,)"},
                     {false, true, "Robot(entity_id=12)"},
                     {false, false, "Robot(Clone)"}};
         for (const auto& row : rows) {
             ClientEntity& entity = test.NewEntity();
             if (row.hasOwner) {
                 entity.AddOwnerId({RukActorId(7)});
             }
             if (row.hasIdentity) {
                 entity.AddEntityIdentity({RukEntityId(12)});
             }
             EXPECT_EQ(test.ShowRobotWreck(entity).Transform().Name(), row.name);
             entity.Destroy();
         }
     }},
    {"AnUnpooledTemplateIsMadeEachTimeAndLookedAtAgainAfterTheCleanUp",
     [](ViewServiceEdges& test) {
         // The second round runs after a clean-up and must behave like the first: two separate
         // objects, and no template held once both views are destroyed.
         for (int round = 0; round < 2; ++round) {
             ClientEntity& first = test.NewEntity();
             ClientEntity& second = test.NewEntity();
             IViewController& one = test.ShowRobotWreck(first);
             IViewController& other = test.ShowRobotWreck(second);
             EXPECT_NE(&one.Transform(), &other.Transform());
             const Ref<SceneObject> destroyed(one.Transform());
             test.views->DestroyView(first, one);
             test.views->DestroyView(second, other);
             EXPECT_TRUE(test.IsDestroyed(destroyed));
             EXPECT_EQ(test.views->TemplatesHeld(), 0U);
             test.views->CleanupPools();
         }
     }},
    {"APoolWithViewsOutIsNeverCleaned",
     [](ViewServiceEdges& test) {
         ClientEntity& out = test.NewEntity();
         IViewController& shown = test.ShowEffect(out);
         ClientEntity& back = test.NewEntity();
         IViewController& idle = test.ShowEffect(back);
         const Ref<SceneObject> idleObject(idle.Transform());
         test.PutAway(back, idle);
         // Ten time-outs have passed for the idle view, yet the one still out keeps the whole pool
         // alive.
         test.clock.Advance(CleanupTimeout * 10);
         test.views->CleanupPools();
         EXPECT_FALSE(test.IsDestroyed(idleObject));

         test.PutAway(out, shown);
         // The wait starts again from the last return, so a full time-out has to pass after it.
         test.clock.Advance(CleanupTimeout);
         test.views->CleanupPools();
         EXPECT_TRUE(test.IsDestroyed(idleObject));
         EXPECT_EQ(test.Outstanding(), 0);
     }},
    {"APoolIsCleanedOnceNoneCameBackForTheTimeOutAndIsMadeAgain",
     [](ViewServiceEdges& test) {
         test.views->CleanupPools();
         EXPECT_EQ(test.views->TemplatesHeld(), 0U) << "a pool with no idle views is not cleaned, nor held";
         ClientEntity& entity = test.NewEntity();
         IViewController& effect = test.ShowEffect(entity);
         const Ref<SceneObject> instance(effect.Transform());
         test.PutAway(entity, effect);
         // At 119.999 seconds the pool stays. The frames that IsDestroyed runs don't move this
         // clock, so the next millisecond lands on exactly 120 seconds, which already counts as
         // timed out.
         test.clock.Advance(CleanupTimeout - TimeSpan::FromMilliseconds(1));
         test.views->CleanupPools();
         EXPECT_FALSE(test.IsDestroyed(instance));
         EXPECT_EQ(test.views->TemplatesHeld(), 1U);

         test.clock.Advance(TimeSpan::FromMilliseconds(1));
         test.views->CleanupPools();
         EXPECT_TRUE(test.IsDestroyed(instance));
         EXPECT_EQ(test.views->TemplatesHeld(), 0U);
         EXPECT_EQ(test.Outstanding(), 0);

         ClientEntity& again = test.NewEntity();
         IViewController& made = test.ShowEffect(again);
         EXPECT_TRUE(made.Transform().IsActive());
         EXPECT_EQ(test.Outstanding(), 2) << "a new instance, of a new pool";
     }},
    {"AFullPoolDestroysTheViewThatComesBackAndGivesBackItsHolder",
     [](ViewServiceEdges& test) {
         // A pool keeps at most 1000 idle views. The one too many gives back its holder at once,
         // but its object stays under the group until the frame ends, hence 1000 holders beside
         // 1001 children.
         test.views->PrewarmPool("Projectiles/Shell", 1001, "full");
         EXPECT_EQ(test.Outstanding(), 1000);
         EXPECT_EQ(test.World().FindObject("full")->Children().size(), 1001U) << "until the end of the frame";
         test.RunFor(ViewServiceEdges::FrameSeconds);
         EXPECT_EQ(test.World().FindObject("full")->Children().size(), 1000U);
     }},
    {"AnEffectLooksAlongItsDirectionUnlessThatIsNone",
     [](ViewServiceEdges& test) {
         // The second direction is not exactly zero but too short to look along, so it must give
         // the same unturned rotation as the first.
         for (const Vector3 direction : {Vector3::Zero, Vector3(0, 0, 1e-6F), Vector3::Right}) {
             ClientEntity& entity = test.NewEntity();
             const Quaternion rotation =
                 test.views->CreateVfx(test.contexts, entity, "Effects/Impact", {1, 2, 3}, direction, nullptr)
                     .Transform()
                     .Rotation();
             const Quaternion expected =
                 direction == Vector3::Right ? Quaternion::LookRotation(direction) : Quaternion::Identity;
             EXPECT_LT(Angle(rotation, expected), 0.01F) << direction;
         }
     }},
};

TEST_P(ViewServiceEdges, Holds) {
    GetParam().check(*this);
}

// The names of the rows become parts of the test names, so they must be unique and made of
// letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(Rules, ViewServiceEdges, testing::ValuesIn(EdgeCases),
                         [](const testing::TestParamInfo<EdgeCase>& info) { return std::string(info.param.name); });

} // namespace
} // namespace Qel::Lumo::Client
