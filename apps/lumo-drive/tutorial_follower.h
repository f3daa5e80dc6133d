#pragma once

#include <vector>

#include "base/maybe.h"
#include "platform/math/vector.h"
#include "shared/namespaces.h"

namespace Qel::Platform {
class Control;
class SceneWorld;
} // namespace Qel::Platform

namespace Qel::Lumo {

/// What a player who does only what the tutorial asks would click: what it highlights, and its narrator's button.
/// Where it points at nothing, as on a battle's results and on reward pop-ups, the screen's own way on.
namespace TutorialFollower {

/// Highlight frames carry this tag.
inline constexpr const char* HighlightTag = "Highlight";

/// Among the clickables, those that the tutorial points at; else the ways on, where `isBetweenScreens` says that the
/// tutorial does not lead (in a battle, or in front of a pop-up). The hangar's floor counts when what the tutorial
/// highlights is a robot on it.
std::vector<Control*> Choices(SceneWorld& world, const std::vector<Control*>& clickables, bool isBetweenScreens);

/// Where on the floor the highlighted robot stands, if the tutorial highlights one.
Maybe<Vector2> HighlightedRobot(SceneWorld& world);

} // namespace TutorialFollower

} // namespace Qel::Lumo
