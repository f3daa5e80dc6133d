#pragma once

#include "client/gui/binding/button.h"
#include "meta_model/items/faction.h"

namespace Qel::Lumo::Meta::Model {
class LumoPlayer;
}

namespace Qel::Lumo::Client {

/// The main screen's summary of the progressions: the account level, and each faction's level and progress. A click
/// leads to the progression screen.
class GuiControllerProgressionShortWidget final : public GuiControllerSubComponent {
public:
    static constexpr const char* AccountLevelKey = "accountLevel";

    static std::string MakeFactionLevelComponentId(Model::Faction faction) { return faction.Name() + "_factionLevel"; }
    static std::string MakeFactionProgressComponentId(Model::Faction faction) {
        return faction.Name() + "_factionProgress";
    }

    /// Levels are shown counted from 1.
    void Show(const Model::LumoPlayer& playerState);
    void SetIsActive(bool isActive) { _isActive->Value.Set(isActive); }

    GameEvent<> OnClick;

private:
    void CustomInit() override;

    ModelComponentBool* _isActive = nullptr;
};

} // namespace Qel::Lumo::Client
