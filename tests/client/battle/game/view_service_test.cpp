#include <set>

#include <gtest/gtest.h>

#include "client/battle/game/engine_templates_database.h"
#include "client/battle/game/engine_view_service.h"
#include "client/support/running_battle.h"
#include "ecs_world/client_context.h"
#include "ecs_world/contexts.h"
#include "meta_model/economy/lumo_player.h"
#include "shared/foundation/lumo_exception.h"
#include "shared/foundation/processes.h"
#include "shared/foundation/resource_paths.h"
#include "shared/foundation/resources.h"
#include "shared/loadout/character_description.h"
#include "shared/views/view_controller.h"
#include "shared/views/weapon_views.h"

namespace Qel::Lumo::Client {
namespace {

/// A view service beside that of a running battle, whose requests for assets are counted.
class ViewService : public RunningBattle, IResourceContextManager {
protected:
    ViewService() {
        Enter({.hasBots = false});
        views.emplace(static_cast<IResourceContextManager&>(*this), Service<IProcessAggregatorsFactory>(),
                      *Facade().PlayerState().Config.Value);
    }

    /// The assets through this fixture, which counts them.
    IResourceContextManager& Counted() { return *this; }

    /// By the holder's id: how often it was acquired, less how often it was released.
    std::map<int, int> held;
    Contexts contexts;
    std::optional<EngineViewService> views;

private:
    IResourceContextManager& Real() { return Service<IResourceContextManager>(); }

    ResourceHolder Request(const AssetQuery& query, std::string_view contextName) override {
        ResourceHolder holder = Real().Request(query, contextName);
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
    bool ContextIsDownload(std::string_view) const override { return true; }
};

TEST_F(ViewService, ReusingAViewTakesNothingMoreAndAllIsGivenBackOnce) {
    const auto showEffect = [this] {
        ClientEntity& entity = contexts.client().CreateEntity();
        views->DestroyView(entity, views->CreateVfx(contexts, entity, "Effects/Impact", {}, {}, nullptr));
    };
    showEffect();
    const std::map<int, int> afterTheFirst = held;
    showEffect();
    showEffect();
    EXPECT_EQ(held, afterTheFirst);

    ClientEntity& wreck = contexts.client().CreateEntity();
    views->DestroyView(wreck, *Await(views->CreateViewAsync(contexts, wreck, "Explosions/Robot")));
    views.reset();
    EXPECT_GT(held.size(), 1U);
    for (const auto& [id, count] : held) {
        EXPECT_EQ(count, 0) << id;
    }
}

// The battle's settings name the templates and counts; their idle views wait under one group, and only the templates
// stay loaded.
TEST_F(ViewService, PrewarmingFillsThePoolsThatTheSettingsNameUnderOneGroup) {
    const auto groups = [&] {
        std::set<const SceneObject*> found;
        for (const IViewController* view : World().FindAll<IViewController>(Inactive::Include)) {
            const SceneObject* parent = view->Transform().Parent();
            if (parent != nullptr && parent->Name() == "projectiles") {
                found.insert(parent);
            }
        }
        return found;
    };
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
    EXPECT_EQ(std::ranges::count_if(held, [](const auto& entry) { return entry.second != 0; }), 4)
        << "the four templates, and not the settings";
    views.reset();
    for (const auto& [id, count] : held) {
        EXPECT_EQ(count, 0) << id;
    }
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
    EXPECT_THROW(
        {
            try {
                database.GetCharacterDescription("Vezavid_Chaingun", none);
            } catch (const LumoException& error) {
                EXPECT_STREQ(error.what(), "Character description not found (character_meta_id=Vezavid_Chaingun)");
                throw;
            }
        },
        LumoException);
    EXPECT_THROW(database.GetWeaponDescription("NoSuchWeapon", none), LumoException);
    EXPECT_FALSE(none);

    database.ReleaseResource(robot);
    database.ReleaseResource(weapon);
    database.Dispose();
    for (const auto& [id, count] : held) {
        EXPECT_EQ(count, 0) << id;
    }
}

TEST_F(ViewService, MakesNoViewForAnEntityThatIsGoneWhenItsTemplateArrives) {
    for (const bool loadHasBegun : {false, true}) {
        ClientEntity& entity = contexts.client().CreateEntity();
        const auto view = views->CreateViewAsync(contexts, entity, "Explosions/Robot");
        if (loadHasBegun) {
            const std::size_t requests = held.size();
            ASSERT_TRUE(RunUntil([&] { return held.size() > requests; }));
        }
        ASSERT_FALSE(view.IsCompleted());
        entity.Destroy();
        EXPECT_THROW(Await(view), OperationCanceledException);
        EXPECT_EQ(World().FindObject("Robot(Clone)"), nullptr);
    }
}

} // namespace
} // namespace Qel::Lumo::Client
