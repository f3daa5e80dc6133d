/*
 * Drives one fade value, from 0 for seen to 1 for gone, and writes it into a robot's materials.
 * Update steps the value towards its target, pushes it out through UpdateProgress and
 * UpdateRenderers, and then reads the server's invisible flag; a change of the flag sets a new
 * target through ChangeVisibility. The renderer lists and outline copies are built once, at the
 * first change, and the robot's side must be known by then. Styles don't change symmetrically:
 * glass goes on as soon as the robot turns invisible and comes off when the value is back at 0.
 */
#include "client/battle/combat_views/abilities/invisibility_effect.h"

#include <algorithm>
#include <cmath>

#include "base/fields.h"
#include "ecs_world/client_entity.h"
#include "ecs_world/contexts.h"
#include "ecs_world/server_context.h"
#include "platform/graphics/graphics.h"
#include "platform/graphics/mesh.h"
#include "platform/scene/scene_object.h"
#include "platform/scene/scene_world.h"
#include "shared/bots/visibility_components.h"
#include "shared/entities/twins.h"
#include "shared/teams/team_utils.h"

namespace Qel::Lumo::Client {
namespace {

constexpr PropertyId TextureMultiplier = "_TextureMultiplier";

/// -1 is fully seen, +1 gone.
float ShaderProgress(float progress) {
    // The clamp holds values outside 0 to 1 at the ends of the range; 0.25 gives -1 + 0.5 = -0.5.
    return -1 + 2 * std::clamp(progress, 0.0F, 1.0F);
}

} // namespace

void ReplaceInvisibleMaterials::Describe(Fields& fields) {
    fields("skinnedMeshRenderer", skinnedMeshRenderer);
    fields("modifiedMaterials", modifiedMaterials);
}

void ReplaceInvisibleMaterials::Init() {
    if (!skinnedMeshRenderer) {
        return;
    }
    // Kept so that SetProgress can put it back; while it is null, SetProgress does nothing.
    _originalMaterial = skinnedMeshRenderer->SharedMaterial();
    Graphics& graphics = skinnedMeshRenderer->World().Get<Graphics>();
    for (const std::string& name : modifiedMaterials) {
        // A copy for this renderer alone, so that the progress written to it doesn't show on other
        // users of the named material.
        _modified.push_back(std::make_shared<Material>(*graphics.FindMaterial(name)));
    }
}

void ReplaceInvisibleMaterials::SetProgress(float progress) {
    if (!skinnedMeshRenderer || !_originalMaterial) {
        return;
    }
    if (progress <= 0) {
        _lastProgress = 0;
        skinnedMeshRenderer->SetSharedMaterial(_originalMaterial);
        return;
    }
    if (_modified.empty()) {
        _lastProgress = progress;
        return;
    }
    // Only the step that leaves 0 swaps the material; later steps find _lastProgress above 0 and
    // just write the new value.
    if (_lastProgress <= 0) {
        skinnedMeshRenderer->SetSharedMaterial(_modified.front());
    }
    _modified.front()->SetFloat(MaterialProperty::Progress, ShaderProgress(progress));
    _lastProgress = progress;
}

void InvisibilityEffectControllerPart::Describe(Fields& fields) {
    fields("changeSpeed", _changeSpeed);
    fields("root", _root);
    fields("backdropMat", _backdropMat);
    fields("transparentShader", _transparentShader);
    fields("replaceInvisibleMaterials", _replaceInvisibleMaterials);
    fields("backdropRenderers", _backdropRenderers);
    fields("extraInvisibleObjects", _extraInvisibleObjects);
}

void InvisibilityEffectControllerPart::Begin() {
    _lastState = false;
    _isAllyPlayer = false;
    _progress = _targetProgress = 0;
}

void InvisibilityEffectControllerPart::Update(Contexts& contexts, const ClientEntity& character, float deltaTime) {
    constexpr float Settled = 0.00001F;
    if (std::abs(_progress - _targetProgress) > Settled) {
        const float step = _changeSpeed * deltaTime;
        const float distance = _targetProgress - _progress;
        // The last step lands exactly on the target instead of passing it: at speed 1 and 0.02
        // seconds a step is 0.02, so 0.99 goes to 1 and not to 1.01. UpdateRenderers relies on
        // this, as it restores the styles only at 0 or below.
        _progress = std::abs(distance) <= step ? _targetProgress : _progress + std::copysign(step, distance);
        UpdateProgress();
        UpdateRenderers();
    }
    // Read after the fade step, so a change starts to show on the next call. A robot without a
    // twin counts as visible.
    const ServerEntity* mirror = FindTwin(character, contexts);
    const bool isInvisible = mirror != nullptr && mirror->isInvisible();
    if (isInvisible != _lastState) {
        _lastState = isInvisible;
        // Settled before ChangeVisibility runs Initialize, which makes outline copies only for
        // allies. A robot without an owner is treated as an enemy.
        if (!_init) {
            _isAllyPlayer = character.hasOwnerId() && EcsTeamExtensions::IsUnionToLocalPlayer(character, contexts);
        }
        ChangeVisibility(!isInvisible);
    }
}

void InvisibilityEffectControllerPart::ChangeVisibility(bool isVisible) {
    if (!_init) {
        Initialize();
    }
    // Only the target moves, so a robot that reappears at 0.6 fades back from 0.6.
    _targetProgress = isVisible ? 0 : 1;
    if (!isVisible) {
        SetTransparentShaders();
    }
}

void InvisibilityEffectControllerPart::Initialize() {
    _init = true;
    for (const Ref<SceneObject>& extra : _extraInvisibleObjects) {
        if (!extra) {
            continue;
        }
        for (Renderable* renderer : extra->FindAllInChildren<Renderable>()) {
            renderer->OwnMaterial()->SetStyle(_transparentShader);
        }
    }
    for (ReplaceInvisibleMaterials& replace : _replaceInvisibleMaterials) {
        replace.Init();
    }
    // Without a root the renderer lists stay empty, and the fade reaches only the replaced
    // materials and the backdrop renderers.
    if (!_root) {
        return;
    }
    for (Mesh* mesh : _root->FindAllInChildren<Mesh>()) {
        if (!mesh->IsEnabled()) {
            continue; // such as the aiming box
        }
        _originalMeshRenderers.emplace_back(*mesh);
        // Saved at the same index as its renderer, before SetTransparentShaders overwrites it;
        // RestoreShaders pairs the two lists by index.
        _originalMeshShader.push_back(mesh->SharedMaterial()->GetStyle());
    }
    if (!_isAllyPlayer) {
        return;
    }
    // A copy of each piece, in the backdrop's material, that shows the outline through the glass.
    const std::shared_ptr<Material> backdrop = _root->World().Get<Graphics>().FindMaterial(_backdropMat);
    for (const Ref<Renderable>& original : _originalMeshRenderers) {
        SceneObject& copy = original->Object().AddChild("InvisibleBackdrop");
        auto& mesh = copy.Add<Mesh>();
        mesh.SetForm(static_cast<const Mesh&>(*original).Form());
        mesh.SetSharedMaterial(backdrop);
        mesh.SetCastsShadow(false);
        mesh.SetEnabled(false);
        _modifiedMeshRenderers.emplace_back(mesh);
    }
}

void InvisibilityEffectControllerPart::SetTransparentShaders() {
    // For enemies the robot keeps its own style, and the progress value alone dissolves it.
    if (!_isAllyPlayer || _originalMeshRenderers.empty()) {
        return;
    }
    for (const Ref<Renderable>& renderer : _originalMeshRenderers) {
        const std::shared_ptr<Material>& material = renderer->OwnMaterial();
        material->SetStyle(_transparentShader);
        material->SetFloat(TextureMultiplier, 1);
    }
    for (const Ref<Renderable>& copy : _modifiedMeshRenderers) {
        copy->SetEnabled(true);
    }
}

void InvisibilityEffectControllerPart::RestoreShaders() {
    if (!_isAllyPlayer || _originalMeshRenderers.empty()) {
        return;
    }
    for (std::size_t index = 0; index < _originalMeshRenderers.size(); ++index) {
        _originalMeshRenderers[index]->OwnMaterial()->SetStyle(_originalMeshShader[index]);
    }
    for (const Ref<Renderable>& copy : _modifiedMeshRenderers) {
        copy->SetEnabled(false);
    }
}

void InvisibilityEffectControllerPart::UpdateProgress() {
    for (ReplaceInvisibleMaterials& replace : _replaceInvisibleMaterials) {
        replace.SetProgress(_progress);
    }
    for (const Ref<Renderable>& renderer : _backdropRenderers) {
        if (renderer) {
            renderer->SetEnabled(_isAllyPlayer && _progress > 0);
        }
    }
}

void InvisibilityEffectControllerPart::UpdateRenderers() {
    if (_progress <= 0) {
        RestoreShaders();
        // Needed for enemies too, for whom RestoreShaders returns early: without it their
        // materials would stay at the value of the last step before 0.
        for (const Ref<Renderable>& renderer : _originalMeshRenderers) {
            renderer->OwnMaterial()->SetFloat(MaterialProperty::Progress, ShaderProgress(0));
        }
        return;
    }
    for (const Ref<Renderable>& renderer : _originalMeshRenderers) {
        renderer->OwnMaterial()->SetFloat(MaterialProperty::Progress, ShaderProgress(_progress));
    }
}

} // namespace Qel::Lumo::Client
