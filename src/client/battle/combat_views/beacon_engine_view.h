#pragma once

#include "platform/graphics/particle_system.h"
#include "shared/foundation/team.h"
#include "shared/physics/dynamic_environment.h"

namespace Qel::Lumo::Client {

/// A beacon's model. It takes on the colour of the team that is capturing it, as the local player sees that team.
class BeaconEngineView final : public LocalDynamicEnvironmentObject {
public:
    /// Set by the definition on the same object.
    std::uint32_t beaconId = 0;

    void Describe(Fields& fields) override;
    ProcessState Handle(Contexts& contexts, Shared::Entity& process, float deltaTime) override;

private:
    void Paint(const std::vector<Ref<Renderable>>& renderers, Color color) const;
    void TryPlayCaptureEffect();
    void PlayCaptureFinishEffect(Color color);

    std::string _changeableColorProperty = "_ShapeColor";
    Color _neutral = Color::White;
    Color _friend = Color::Blue;
    Color _enemy = Color::Red;
    std::vector<Ref<Renderable>> _renderersWithChangeableColorProperty;
    std::vector<Ref<ParticleSystem>> _captureVfx;       ///< Loop while a capture is under way.
    std::vector<Ref<ParticleSystem>> _captureFinishVfx; ///< Play once when the owner changes.
    Color _vfxRed = Color::Red;
    Color _vfxBlue = Color::Blue;
    std::vector<Ref<Renderable>> _vfxRenderersWithChangeableColorProperty;

    /// Until the first change, the view takes itself for painted at 10 points.
    float _lastAbsPoints = 10;
    Maybe<Team> _currentBeaconOwner;
    bool _captureVfxPlaying = false;
};

} // namespace Qel::Lumo::Client
