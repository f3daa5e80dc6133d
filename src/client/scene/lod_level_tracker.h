#pragma once

#include "client/scene/view_process.h"
#include "shared/views/view_controller.h"

namespace Qel::Lumo::Client {

/// Decides how much procedural animation a robot gets, from 0 (all) to 3 (none), by its distance from the camera and
/// the quality preset. Each robot does so in every fifth frame, and they take turns.
/// It also tells whether the robot's limbs can be seen at all, for the work that only shapes how they look.
class LodLevelTrackerControllerPart final : public SceneComponent, public IViewControllerPart, public IProcessHandler {
public:
    void EmbedToEntity(Contexts& contexts, ClientEntity& entity) override;
    void DetachFromEntity(ClientEntity& entity) override;
    ProcessState Handle(Contexts& contexts, Shared::Entity& process, float deltaTime) override;

    int LodLevel() const { return _lodLevel; }

    /// Whether the robot stood near the camera, or near enough to its view to show or cast a shadow into it, at the end
    /// of the last frame. Always true without a camera.
    bool IsPoseSeen() const;
    /// Whether to pose the limbs in this frame: those that are seen, in every frame, or in every other one far from the
    /// camera. Robots take turns.
    bool IsPoseDue() const;

private:
    int GetLodLevel() const;

    Ref<ClientEntity> _entity;
    ViewProcess _process;
    int _lodLevel = 0;
    int _checkIndex = 0;
    int _index = 0;
    mutable std::int64_t _seenFrame = -1;
    mutable bool _seen = true;
    mutable bool _far = false;
};

/// How many iterations a leg's solver gets at a level of detail: all of them up close, and half, at least two, from the
/// first level on, where a foot that lags its target by a few centimetres more is less than a pixel off.
int IkIterationsAt(int lodLevel, int iterations);

} // namespace Qel::Lumo::Client
