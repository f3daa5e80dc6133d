#include "tutorial_follower.h"

#include <array>
#include <string_view>

#include "client/lobby/hangar/meta_view_components.h"
#include "client/scene/camera_manager.h"
#include "platform/graphics/camera.h"
#include "platform/physics/colliders.h"
#include "platform/scene/scene_world.h"
#include "platform/ui/controls/control.h"
#include "platform/ui/rect_transform.h"

namespace Qel::Lumo {
namespace {

using namespace Client;

/// The narrator's own button, which goes on once it has been read.
constexpr std::string_view NarratorContinue = "NarratorContinue";
/// The buttons that lead on from a battle's results and from a pop-up.
constexpr std::array<std::string_view, 3> WaysOn{"Next", "ClaimAll", "Claim"};
/// The hangar's open floor, on which its robots are picked.
constexpr std::string_view Floor = "Floor";

bool IsHighlight(const SceneObject& object) {
    return object.IsActiveInHierarchy() && object.Tag() == TutorialFollower::HighlightTag;
}

bool HasHighlight(const SceneObject& object) {
    if (!object.IsActiveInHierarchy()) {
        return false;
    }
    if (IsHighlight(object)) {
        return true;
    }
    return std::ranges::any_of(object.Children(), [](const SceneObject* child) { return HasHighlight(*child); });
}

/// A highlight beside a control, such as a glow behind a button, points at it as well.
bool IsPointedAt(const Control& control) {
    const SceneObject& object = control.Object();
    if (object.Name() == NarratorContinue || HasHighlight(object)) {
        return true;
    }
    const SceneObject* parent = object.Parent();
    return parent != nullptr &&
           std::ranges::any_of(parent->Children(), [](const SceneObject* sibling) { return IsHighlight(*sibling); });
}

/// The highlights that lie within no control: they frame something of the scene.
std::vector<RectTransform*> SceneHighlights(SceneWorld& world) {
    std::vector<RectTransform*> highlights;
    for (RectTransform* rect : world.FindAll<RectTransform>()) {
        const SceneObject& object = rect->Object();
        if (!IsHighlight(object)) {
            continue;
        }
        bool isInControl = false;
        for (const SceneObject* above = &object; above != nullptr && !isInControl; above = above->Parent()) {
            isInControl = above->Find<Control>() != nullptr;
        }
        if (!isInControl) {
            highlights.push_back(rect);
        }
    }
    return highlights;
}

} // namespace

std::vector<Control*> TutorialFollower::Choices(SceneWorld& world, const std::vector<Control*>& clickables,
                                                bool isBetweenScreens) {
    std::vector<Control*> pointed;
    const bool isRobotHighlighted = HighlightedRobot(world).HasValue();
    for (Control* control : clickables) {
        if (IsPointedAt(*control) || (isRobotHighlighted && control->Object().Name() == Floor)) {
            pointed.push_back(control);
        }
    }
    if (!pointed.empty() || !isBetweenScreens) {
        return pointed;
    }
    for (Control* control : clickables) {
        if (std::ranges::find(WaysOn, control->Object().Name()) != WaysOn.end()) {
            pointed.push_back(control);
        }
    }
    return pointed;
}

Maybe<Vector2> TutorialFollower::HighlightedRobot(SceneWorld& world) {
    const auto* camera = world.FindFirst<MetaCamera>();
    const std::vector<RectTransform*> highlights = SceneHighlights(world);
    if (camera == nullptr || highlights.empty()) {
        return {};
    }
    // A robot's title hangs below it: the robot nearest on screen to the highlighted title is the one.
    const Vector2 title = highlights.front()->ScreenRect().Center();
    Maybe<Vector2> nearest;
    for (const MetaEntityReference* reference : world.FindAll<MetaEntityReference>()) {
        if (const auto* collider = reference->Object().Find<Collider>()) {
            const Vector3 point = camera->Camera().WorldToScreen(collider->WorldBounds().center);
            const Vector2 robot{point.x, point.y};
            if (point.z > 0 && (!nearest || Distance(robot, title) < Distance(*nearest, title))) {
                nearest = robot;
            }
        }
    }
    return nearest;
}

} // namespace Qel::Lumo
