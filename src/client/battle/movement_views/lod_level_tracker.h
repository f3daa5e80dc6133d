#pragma once

#include "client/battle/game/view_process.h"
#include "shared/simulation/view_controller.h"

namespace Qel::Lumo::Client {

/// Decides how much procedural animation a robot gets, from 0 (all) to 3 (none), by its distance from the camera and
/// the quality preset. Each robot does so in every fifth frame, and they take turns.
class LodLevelTrackerControllerPart final : public SceneComponent, public IViewControllerPart, public IProcessHandler {
public:
    void EmbedToEntity(Contexts& contexts, ClientEntity& entity) override;
    void DetachFromEntity(ClientEntity& entity) override;
    ProcessState Handle(Contexts& contexts, Shared::Entity& process, float deltaTime) override;

    int LodLevel() const { return _lodLevel; }

private:
    int GetLodLevel() const;

    Ref<ClientEntity> _entity;
    ViewProcess _process;
    int _lodLevel = 0;
    int _checkIndex = 0;
    int _index = 0;
};

} // namespace Qel::Lumo::Client
