/*
 * Fills the meta context with descriptions in two stages. Root loaders first create entities that
 * carry a root component with their source object; nested loaders then visit each root and may add
 * more, until none is left unvisited. The root component serves only this load: it is removed at
 * the end, after its resource holder has been set aside for a later release.
 */
#include "shared/simulation/meta_load.h"

#include "ecs_world/contexts.h"
#include "ecs_world/meta_context.h"
#include "platform/scene/scene_world.h"
#include "shared/foundation/resource_paths.h"
#include "shared/foundation/resources.h"
#include "shared/loadout/character_description.h"
#include "shared/players/meta_components.h"
#include "shared/players/player_components.h"

namespace Qel::Lumo::Shared {
namespace {

class MetaRootClientLoadSystem final : public IMetaLoadRootsSystem {
public:
    explicit MetaRootClientLoadSystem(const SceneWorld& world) : _world(world) {}

    void LoadRoots(Contexts& contexts, IMetaIdProvider& metaIdProvider) override {
        // Inactive objects are searched too, so a provider that is switched off in the scene is
        // still described.
        for (auto* provider : _world.FindAll<IMetaRootDescriptionProvider>(Inactive::Include)) {
            provider->CreateMetaObjects(contexts.meta(), metaIdProvider);
        }
    }

private:
    const SceneWorld& _world;
};

class MetaNestedClientLoadSystem final : public IMetaLoadNestedDataSystem {
public:
    void LoadNestedData(Contexts& contexts, IMetaIdProvider& metaIdProvider, MetaId rootId, MetaEntity&,
                        SceneObject& rootSource) override {
        for (auto* provider : rootSource.FindAllInChildren<IMetaNestedDescriptionProvider>()) {
            provider->CreateMetaObjects(contexts.meta(), metaIdProvider, rootSource, rootId);
        }
    }
};

} // namespace

MetaEntity& CreateDescription(MetaContext& metaContext, IMetaIdProvider& metaIdProvider) {
    MetaEntity& description = metaContext.CreateEntity();
    description.AddMetaId({metaIdProvider.Next()});
    return description;
}

MetaEntity& CreateRootDescription(MetaContext& metaContext, IMetaIdProvider& metaIdProvider, SceneObject& source,
                                  const ResourceHolder& holder) {
    MetaEntity& root = CreateDescription(metaContext, metaIdProvider);
    // An empty holder is stored as null, which lets `Initialize` collect just the roots that have
    // something to release.
    root.AddMetaRoot({source, holder ? std::make_shared<const ResourceHolder>(holder) : nullptr});
    return root;
}

void MetaLoadSystem::Initialize() {
    for (const auto& system : _rootsSystems) {
        system->LoadRoots(_contexts, _metaIdProvider);
    }

    // A group keeps its order, so the roots that nested loads create come behind those that are done.
    const Group<MetaEntity>& roots = _contexts.meta().GetGroup(MetaMatcher::MetaRoot);
    // Works in rounds over a copy of the list, since nested loads may add to the group. With 3
    // roots, the first round visits all 3; if one of them creates a fourth, `Count()` is 4 while
    // `done` is 3, so the second round skips 3 and visits just the new one.
    for (int done = 0; done < roots.Count();) {
        const std::vector<MetaEntity*> known = roots.GetEntities();
        for (MetaEntity* root : std::span(known).subspan(done)) {
            for (const auto& system : _nestedDataSystems) {
                system->LoadNestedData(_contexts, _metaIdProvider, root->metaId().value, *root,
                                       *root->metaRoot().source);
            }
            ++done;
        }
    }

    for (MetaEntity& root : roots) {
        if (const auto& holder = root.metaRoot().holder) {
            _holders.push_back(*holder);
        }
        // Removed only now, because the rounds above find roots and their sources through this
        // component; the holder was copied out just before. The description entity itself stays.
        root.RemoveMetaRoot();
    }
}

// Releases one holder per step, so three holders are spread over three frames. The routine reads
// members between steps, so the system must outlive it.
Routine MetaLoadSystem::ReleaseResources() {
    for (const ResourceHolder& holder : _holders) {
        _resources.ReleaseAssetHolder(holder);
        co_yield NextFrame;
    }
}

void CharacterLoadMetaDataSystem::LoadRoots(Contexts& contexts, IMetaIdProvider& metaIdProvider) {
    const auto templates = _resourceContextManager.GetAssets<SceneObject>(
        ResourcesGroupDescription::Load(_assets)->characters, _resourcesContextName);
    for (SceneObject* source : templates.Value()) {
        // Assets in the group without a character description are skipped and use up no id.
        if (source->Find<ICharacterDescription>() != nullptr) {
            // The blueprint id is taken from the object's name, so renaming a template changes the
            // id it is described under.
            CreateRootDescription(contexts.meta(), metaIdProvider, *source, templates)
                .AddCharacter({Engine::BlueprintId::ValueOf(source->Name()), 1, {}});
        }
    }
}

void MetaClientModule::Init(ClientGameBuilder& builder, const SceneWorld& world) {
    // Each loader has a single role and lands in its own slot, so the order of these two calls
    // does not matter. This one keeps a reference to `world`, which must outlive it.
    builder.AddLoadMetaSystem<MetaRootClientLoadSystem>(world);
    builder.AddLoadMetaSystem<MetaNestedClientLoadSystem>();
}

} // namespace Qel::Lumo::Shared
