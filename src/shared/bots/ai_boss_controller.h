#pragma once

#include "base/handle.h"
#include "shared/bots/ai_default_controller.h"

namespace Qel::Lumo::Shared {

/// The turret boss's brain. Its tree reads "BossState", whether the boss is awake; once the boss is dead it stops.
class BigTurretBossAiController final : public AiDefaultController {
public:
    static constexpr std::string_view BossStateVar = "BossState";

    void InitializeAi(AiSetup setup) override;
    void UpdateAi(float time) override;

private:
    bool* _bossState = nullptr;
    Handle<ServerEntity> _serverEntity;
};

} // namespace Qel::Lumo::Shared
