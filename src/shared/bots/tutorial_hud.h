#pragma once

#include <cstdint>
#include <string>

#include "base/enum_names.h"

namespace Qel::Lumo::Shared {

/// The parts of the HUD that the tutorial opens one by one.
enum class HudElement : std::int32_t { CameraControls, Movement, Weapons, Ability, BeaconsInfo };
QEL_ENUM_NAMES(HudElement, CameraControls, Movement, Weapons, Ability, BeaconsInfo);

/// Hiding an element also takes its input away from the player's robot.
class IHudElementController {
public:
    virtual ~IHudElementController() = default;

    virtual void Show(HudElement element, bool withAnimation) = 0;
    virtual void Hide(HudElement element) = 0;
    virtual void ShowGuide(HudElement element) = 0;
    virtual void HideGuide(HudElement element) = 0;
};

/// The list of what the player is to do. A task is named by the key of its text.
class ITutorialTaskController {
public:
    virtual ~ITutorialTaskController() = default;

    virtual void AddTask(const std::string& key) = 0;
    virtual void CompleteTask(const std::string& key) = 0;
    virtual void Dispose() = 0;
};

} // namespace Qel::Lumo::Shared
