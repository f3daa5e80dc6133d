#pragma once

#include <vector>

#include "shared/simulation/meta_load.h"

namespace Qel::Lumo::Client {

/// Reads settings from the templates of robots or weapons into entities of the client context, each tied to its
/// template by name and marked to be uploaded with a battle's initial data.
class TemplateSettingsLoader : public IInitializeSystem, public IReleaseResourcesSystem {
public:
    TemplateSettingsLoader(Contexts& contexts, Assets& assets, IResourceContextManager& resources)
        : _contexts(contexts), _assets(assets), _resources(resources) {}

    Routine ReleaseResources() final;

protected:
    /// The templates stay loaded until `ReleaseResources`.
    std::vector<SceneObject*> LoadCharacters();
    std::vector<SceneObject*> LoadWeapons();
    ClientEntity& CreatePartOf(const SceneObject& source) const;

private:
    std::vector<SceneObject*> Load(const std::string& label);

    Contexts& _contexts;
    Assets& _assets;
    IResourceContextManager& _resources;
    std::vector<ResourceHolder> _holders;
};

class LoadDotEffectsSystem final : public TemplateSettingsLoader {
public:
    using TemplateSettingsLoader::TemplateSettingsLoader;
    void Initialize() override;

private:
    void LoadEffects(const std::vector<SceneObject*>& templates) const;
};

/// Makes the blueprints of the abilities that templates describe.
class LoadAbilitiesSettingsSystem final : public TemplateSettingsLoader {
public:
    using TemplateSettingsLoader::TemplateSettingsLoader;
    void Initialize() override;

private:
    void LoadSlotNumberAbilities(const SceneObject& character) const;
    void LoadDescriptionAbilities(const SceneObject& character) const;
    void LoadPassiveAbilities(const SceneObject& character) const;
};

class LoadPassiveShieldsSystem final : public TemplateSettingsLoader {
public:
    using TemplateSettingsLoader::TemplateSettingsLoader;
    void Initialize() override;
};

/// The one-off pipeline that reads all templates into `contexts`. `ids` numbers the descriptions, and must outlive it.
std::unique_ptr<ClientExecutionPipeline> CreateLoadMetaPipeline(Contexts& contexts, IMetaIdProvider& ids,
                                                                SceneWorld& world, IResourceContextManager& resources);

} // namespace Qel::Lumo::Client
