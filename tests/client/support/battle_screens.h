#pragma once

#include "client/gui/registry/gui_map.h"
#include "client/support/running_battle.h"
#include "shared/foundation/team.h"

namespace Qel::Lumo::Client {

/// A bot battle whose screens the test reads and clicks as a player would.
class BattleScreens : public RunningBattle {
protected:
    /// An object of a shown view, by name or by a path of names. Throws when there is none.
    SceneObject& Part(std::string_view view, std::string_view path);
    bool Shows(std::string_view view, std::string_view path = {});
    std::string TextOf(std::string_view view, std::string_view path);
    static std::string TextIn(const SceneObject& object, std::string_view path);
    void ClickOn(SceneObject& object);
    /// Waits for the spawn panel's button, and drops whatever is selected.
    void Deploy();
    /// Fails for a bound id that a model lacks, and for a shown text that looks like a key.
    void ExpectFinishedLook();

    ServerContext& RoomState();
    /// Gives the team the lead in a beacon rush, and lets the clock run out.
    void EndMatch(Team winner);
};

} // namespace Qel::Lumo::Client
