/*
 * Records how a battle ended in a result and a few flags, where the first result to arrive stands
 * and leaving counts as a defeat if none has.
 */
#pragma once

#include "shared/namespaces.h"
#include "shared/rules/game_results.h"

namespace Qel::Lumo::Client {

/// Keeps a battle's outcome, and the wish to leave it, for the battle state.
class FinishGameService final : public IFinishGameService {
public:
    const EndGameResult& GameResult() const override { return _gameResult; }
    bool Finished() const override { return _finished; }
    bool ExistRequest() const override { return _exitRequested; }
    bool OneMoreGameRequested() const override { return _oneMoreGameRequested; }
    void SetOneMoreGameRequested(bool requested) override { _oneMoreGameRequested = requested; }

    void MatchComplete(EndGameResult result) override {
        // The exchange returns the old flag, so a second result is dropped.
        if (!std::exchange(_finished, true)) {
            _gameResult = std::move(result);
        }
    }

    // Leaving after the match has ended keeps its result, since MatchComplete ignores this defeat,
    // but the exit request is raised either way.
    void Exit() override {
        MatchComplete({MatchResult::Defeat, Team::None, FinishMatchReason::ExitRequest, {}});
        _exitRequested = true;
    }

private:
    EndGameResult _gameResult;
    bool _finished = false;
    bool _exitRequested = false;
    bool _oneMoreGameRequested = false;
};

} // namespace Qel::Lumo::Client
