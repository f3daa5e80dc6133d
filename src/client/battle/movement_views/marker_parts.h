#pragma once

#include "client/scene/camera_target.h"
#include "platform/assets/asset_fields.h"
#include "platform/graphics/renderable.h"
#include "shared/foundation/faction_type.h"
#include "shared/targeting/aim_interfaces.h"
#include "shared/targeting/visibility.h"
#include "shared/views/view_controller.h"

namespace Qel::Lumo::Client {

// The parts that only publish a fact about a view, or a place in it, on its entity.

class HpBarControllerPart final : public SceneComponent, public IViewControllerPart {
public:
    void EmbedToEntity(Contexts& contexts, ClientEntity& entity) override;
    void DetachFromEntity(ClientEntity& entity) override;
};

/// For a robot with a passive shield.
class HpBarWithShieldControllerPart final : public SceneComponent, public IViewControllerPart {
public:
    void EmbedToEntity(Contexts& contexts, ClientEntity& entity) override;
    void DetachFromEntity(ClientEntity& entity) override;
};

/// For a shield that is an entity of its own.
class ShieldHpBarControllerPart final : public SceneComponent, public IViewControllerPart {
public:
    void EmbedToEntity(Contexts& contexts, ClientEntity& entity) override;
    void DetachFromEntity(ClientEntity& entity) override;
};

class FactionControllerPart final : public SceneComponent, public IViewControllerPart {
public:
    void Describe(Fields& fields) override;
    void EmbedToEntity(Contexts& contexts, ClientEntity& entity) override;
    void DetachFromEntity(ClientEntity& entity) override;

private:
    FactionType _faction{};
};

/// Where the entity's screen marker goes.
class VisibilityMarkerViewControllerPart final : public SceneComponent,
                                                 public IViewControllerPart,
                                                 public IVisibilityMarkerPositionProvider {
public:
    void Describe(Fields& fields) override;
    void EmbedToEntity(Contexts& contexts, ClientEntity& entity) override;
    void DetachFromEntity(ClientEntity& entity) override;
    SceneObject& Pivot() const override { return *_pivot; }

private:
    Ref<SceneObject> _pivot;
    VisibilityMarkerTypes _visibilityMarkerType = VisibilityMarkerTypes::Character;
};

/// The points at which the entity is seen and aimed at.
class VisibilityMemberViewControllerPart final : public SceneComponent,
                                                 public IViewControllerPart,
                                                 public IVisibilityMemberView,
                                                 public IAimPointProvider {
public:
    void Describe(Fields& fields) override;
    void OnLoaded() override;
    void EmbedToEntity(Contexts& contexts, ClientEntity& entity) override;
    void DetachFromEntity(ClientEntity& entity) override;
    const std::vector<VisibilityPivot>& Pivots() const override { return _pivots; }
    Vector3 Center() const override;
    SceneObject& GetAimPoint(int index) const override { return *_pivots.at(index).pivot; }

private:
    std::vector<VisibilityPivot> _pivots;
    Ref<SceneObject> _center;
};

/// The entity's eye.
class VisibilityTrackerViewControllerPart final : public SceneComponent,
                                                  public IViewControllerPart,
                                                  public IVisibilityTrackerView {
public:
    void Describe(Fields& fields) override;
    void EmbedToEntity(Contexts& contexts, ClientEntity& entity) override;
    void DetachFromEntity(ClientEntity& entity) override;
    SceneObject& Pivot() const override { return *_trackPivot; }

private:
    Ref<SceneObject> _trackPivot;
};

/// The box around which the aim frame is drawn. Its renderer may be disabled.
class AimBoundingBoxViewControllerPart final : public SceneComponent,
                                               public IViewControllerPart,
                                               public IAimBoundingBoxView {
public:
    void Describe(Fields& fields) override;
    void EmbedToEntity(Contexts& contexts, ClientEntity& entity) override;
    void DetachFromEntity(ClientEntity& entity) override;
    Bounds GetBounds() const override { return _targetBoundingBox->WorldBounds(); }

private:
    Ref<Renderable> _targetBoundingBox;
};

class CameraViewControllerPart final : public SceneComponent, public IViewControllerPart, public ICameraTargetView {
public:
    void Describe(Fields& fields) override;
    void EmbedToEntity(Contexts& contexts, ClientEntity& entity) override;
    void DetachFromEntity(ClientEntity& entity) override;
    SceneObject& CameraPivot() const override { return *_cameraPivot; }
    const WatchCharacterCameraSettings& WatchSettings() const override { return *_watchCameraSettings; }

private:
    Ref<SceneObject> _cameraPivot;
    AssetRef<WatchCharacterCameraSettings> _watchCameraSettings;
};

/// Shows whose side a view is on: its "Team/Neutral" lights turn blue or red, and of its objects with the tags
/// "AllyMark" and "EnemyMark" only the fitting ones stay.
class TeamMarkControllerPart final : public SceneComponent, public IViewControllerPart {
public:
    void EmbedToEntity(Contexts& contexts, ClientEntity& entity) override;
    void DetachFromEntity(ClientEntity& entity) override;

private:
    void Relight(const std::string& material) const;

    std::vector<Ref<Renderable>> _lights;
};

} // namespace Qel::Lumo::Client
