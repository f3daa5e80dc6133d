#pragma once

#include <cstdint>

#include "platform/scene/scene_component.h"
#include "shared/namespaces.h"

namespace Qel::Lumo::Shared {

/// On the root of a robot's template: the robot raises a shield when it has stood still.
class PassiveShieldSettings final : public SceneComponent {
public:
    void Describe(Fields& fields) override;

    std::uint32_t initialHitPoints = 0;
    std::uint32_t maxHitPoints = 0;
    float timeWithoutMove = 0; ///< seconds
    float speedThreshold = 0;
};

} // namespace Qel::Lumo::Shared
