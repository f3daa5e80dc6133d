#pragma once

#include <string_view>

#include "platform/scene/scene_object.h"
#include "shared/views/view_systems.h"

namespace Qel::Lumo::Shared {

/// A developer's stand-in for handing the turret boss to another client. Placed in a battle's scene, it lets the
/// console restart the boss's tree on this client as if the boss had just come over from another one, so that the
/// tree passes over the stages recorded as done and resumes at the last.
class AiNetworkSyncTest final : public SceneComponent, public ISceneSubView {
public:
    /// The object of the boss's tree, as the battle makes it from its template.
    static constexpr std::string_view BossTreeObjectName = "NewBossAi(Clone)";
    /// An actor id that no client has, for the client that is said to have run the tree until now.
    static constexpr int OtherAgent = 1000;

    void Describe(Fields&) override {}
    void Embed(Contexts& contexts) override { _contexts = &contexts; }
    void Detach() override { _contexts = nullptr; }

    /// Does nothing until the battle has embedded the scene.
    void ResetAi();

private:
    Contexts* _contexts = nullptr;
};

} // namespace Qel::Lumo::Shared
