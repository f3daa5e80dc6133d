#pragma once

#include "client/battle/combat_views/abilities/ability_view_part.h"
#include "platform/graphics/material.h"
#include "platform/graphics/renderable.h"

namespace Qel::Lumo::Client {

/// A renderer whose material is swapped for another while its robot fades.
struct ReplaceInvisibleMaterials {
    Ref<Renderable> skinnedMeshRenderer;
    std::vector<std::string> modifiedMaterials; ///< by slot; a renderer here has one

    void Describe(Fields& fields);
    void Init();
    /// From 0, fully seen, to 1, gone.
    void SetProgress(float progress);

private:
    std::shared_ptr<Material> _originalMaterial;
    std::vector<std::shared_ptr<Material>> _modified;
    float _lastProgress = 0;
};

/// Fades a robot out while the server holds it invisible. Enemies see its own materials dissolve; the player and his
/// allies see it turn to glass over a backdrop of its outline, so that it stays easy to find.
class InvisibilityEffectControllerPart final : public AbilityViewPart {
public:
    void Describe(Fields& fields) override;

private:
    void Begin() override;
    void Update(Contexts& contexts, const ClientEntity& character, float deltaTime) override;

    void ChangeVisibility(bool isVisible);
    void Initialize();
    void SetTransparentShaders();
    void RestoreShaders();
    void UpdateProgress();
    void UpdateRenderers();

    float _changeSpeed = 1; ///< progress a second
    Ref<SceneObject> _root;
    std::string _backdropMat;
    Style _transparentShader = Style::Shield;
    std::vector<ReplaceInvisibleMaterials> _replaceInvisibleMaterials;
    std::vector<Ref<Renderable>> _backdropRenderers;
    std::vector<Ref<SceneObject>> _extraInvisibleObjects;

    bool _isAllyPlayer = false;
    bool _lastState = false;
    bool _init = false;
    std::vector<Ref<Renderable>> _originalMeshRenderers;
    std::vector<Style> _originalMeshShader;
    std::vector<Ref<Renderable>> _modifiedMeshRenderers;
    float _targetProgress = 0;
    float _progress = 0;
};

} // namespace Qel::Lumo::Client
