#pragma once

#include "shared/namespaces.h"
#include "shared/simulation/client_execution_pipeline.h"

namespace Qel::Lumo::Client {

/// Base of a system that feeds a screen of the HUD. Once the match is over the screen is closed, and stays closed.
class HudSystem : public IExecuteSystem, public ITearDownSystem, public IMatchCompleteSystem {
public:
    void Execute() final {
        if (!_isOver) {
            Update();
        }
    }
    void MatchComplete(const EndGameResult&) final { End(); }
    void TearDown() override { End(); }

private:
    virtual void Update() = 0;
    /// May be called with nothing open.
    virtual void Close() = 0;

    void End() {
        _isOver = true;
        Close();
    }

    bool _isOver = false;
};

} // namespace Qel::Lumo::Client
