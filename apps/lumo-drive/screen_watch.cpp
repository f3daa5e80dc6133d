/*
 * Watches which dialogs the game has open, finds what a press could work on screen, and reports
 * dialogs that misbehave. The constructor subscribes to the GUI's history, and its callbacks fill
 * the counts and the list of closed dialogs that Faults later judges. Shown, FrontMost, IsInSight
 * and Faults rest on the same front-to-back order of the visible dialogs. Clickables, PointOn and
 * AimInScene share one test, Reaches, which asks whether a press at a point would land on the
 * given control. Without the scene's UI references, the dialog queries answer with nothing.
 */
#include "screen_watch.h"

#include "client/gui/core/gui_setup.h"
#include "client/gui/core/gui_view.h"
#include "client/gui/registry/gui_map.h"
#include "client/lobby/hangar/meta_view_components.h"
#include "client/scene/camera_manager.h"
#include "platform/graphics/camera.h"
#include "platform/physics/colliders.h"
#include "platform/ui/controls/control.h"
#include "platform/ui/graphic.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/ui_system.h"

namespace Qel::Lumo {

using namespace Client;

namespace {

bool IsShown(const DialogHistoryEntry& entry) {
    return entry->View && entry->View->Object().IsActiveInHierarchy();
}

/// The dialogs that are shown, the front-most first: by the order of their layers, and within one the newest first.
std::vector<DialogHistoryEntry> ShownFrontFirst(const GUIHistoryModel& history,
                                                const UiSceneObjectReferences& references) {
    std::vector<std::pair<int, DialogHistoryEntry>> ranked;
    const ControllersHistory& all = history.AllControllersHistory();
    // Walking from the newest entry and sorting stably keeps the newest first within a layer.
    // Opened as A, B, C with layer orders 2, 1, 2, they are ranked C, B, A and end as B, C, A,
    // since a lower order is nearer the front.
    for (int place = std::ssize(all) - 1; place >= 0; --place) {
        const auto layer =
            std::ranges::find(references.OrderSettings(), all[place]->ShowOptions.Layer, &DrowOrderSettings::layer);
        if (IsShown(all[place]) && layer != references.OrderSettings().end()) {
            ranked.emplace_back(layer->order, all[place]);
        }
    }
    std::ranges::stable_sort(ranked, {}, &std::pair<int, DialogHistoryEntry>::first);
    std::vector<DialogHistoryEntry> shown;
    for (auto& [order, entry] : ranked) {
        shown.push_back(std::move(entry));
    }
    return shown;
}

/// The dialogs that only stand in front of the others while something runs.
bool IsBlockerOnly(const std::string& path) {
    return path == GuiMap::InputBlocker || path == GuiMap::ThrobberDialog;
}

} // namespace

ScreenWatch::ScreenWatch(SceneWorld& world, GUIManager& gui)
    : _world(world), _gui(gui), _references(world.FindFirst<UiSceneObjectReferences>(Inactive::Include)) {
    // Only listened to.
    auto& history = const_cast<GUIHistoryModel&>(gui.Factory().GetHistory());
    _onAdd = history.OnAddHistory.Subscribe([this](const DialogHistoryContainer& entry) {
        ++_opened[entry.Description.PathToTemplate()];
        ++_changes;
    });
    // The controller is held weakly, so that the watch itself does not keep alive what Faults
    // expects to be gone.
    _onRemove = history.OnRemoveHistory.Subscribe([this](const DialogHistoryContainer& entry, int) {
        _closed.push_back({entry.Description.PathToTemplate(), entry.Controller, entry.View});
        ++_changes;
    });
    _onClear = history.OnAllHistoryClear.Subscribe([this] { ++_changes; });
}

std::vector<std::string> ScreenWatch::Shown() const {
    std::vector<std::string> paths;
    if (_references) {
        for (const DialogHistoryEntry& entry : ShownFrontFirst(_gui.Factory().GetHistory(), *_references)) {
            paths.push_back(entry->Description.PathToTemplate());
        }
    }
    return paths;
}

std::string ScreenWatch::FrontMost() const {
    if (!_references) {
        return {};
    }
    const std::vector<DialogHistoryEntry> shown = ShownFrontFirst(_gui.Factory().GetHistory(), *_references);
    // A dialog qualifies when it blocks what lies behind it or has a usable control, so a mere
    // overlay in front is passed over. If none qualifies, the front-most one shown is named.
    const auto isWorkable = [](const DialogHistoryEntry& entry) {
        const auto controls = entry->View->Object().FindAllInChildren<Control>();
        return entry->ShowOptions.BlockOtherArea || std::ranges::any_of(controls, &Control::IsUsable);
    };
    const auto front = std::ranges::find_if(shown, isWorkable);
    return front != shown.end() ? (*front)->Description.PathToTemplate()
           : shown.empty()      ? std::string()
                                : shown.front()->Description.PathToTemplate();
}

bool ScreenWatch::IsInSight(const std::string& path) const {
    if (!_references) {
        return false;
    }
    const auto draws = [](const DialogHistoryEntry& entry) {
        return !entry->View->Object().FindAllInChildren<Graphic>().empty();
    };
    // Goes from front to back. The dialog asked for is tested before its own blocking is, so it
    // does not hide itself, and a blocking dialog that has no graphic hides nothing.
    for (const DialogHistoryEntry& entry : ShownFrontFirst(_gui.Factory().GetHistory(), *_references)) {
        if (entry->Description.PathToTemplate() == path && draws(entry)) {
            return true;
        }
        if (entry->ShowOptions.BlockOtherArea && draws(entry)) {
            return false;
        }
    }
    return false;
}

// Climbs from what was hit to the nearest object, itself included, that takes a press: a hit on a
// label inside a button yields the button.
SceneObject* ScreenWatch::TakerOfPress(SceneObject* hit) {
    for (SceneObject* object = hit; object != nullptr; object = object->Parent()) {
        for (PointerTarget* target : object->FindAll<PointerTarget>()) {
            if (target->Takes(Gesture::Press)) {
                return object;
            }
        }
    }
    return nullptr;
}

std::vector<Control*> ScreenWatch::Clickables() const {
    // Every canvas, the scenes' own as well as the GUI's: whatever a press reaches counts.
    std::vector<Control*> clickables;
    for (Control* control : _world.FindAll<Control>()) {
        const Rect area = RectTransform::Of(control->Object()).ScreenRect();
        // The centre alone decides, so a control is left out when something covers its middle,
        // even if an edge is free. One that is under a pixel wide or high is left out too.
        if (control->IsUsable() && area.width >= 1 && area.height >= 1 && Reaches(*control, area.Center())) {
            clickables.push_back(control);
        }
    }
    return clickables;
}

bool ScreenWatch::Reaches(const Control& control, Vector2 point) const {
    RectTransform* hit = _world.Get<UiSystem>().HitTest(point);
    return hit != nullptr && TakerOfPress(&hit->Object()) == &control.Object();
}

Vector2 ScreenWatch::PointOn(Control& control, Random& dice) const {
    // A large control, such as the one over the hangar's robots, is worked all over.
    constexpr int Tries = 4;
    const Rect area = RectTransform::Of(control.Object()).ScreenRect();
    if (const Maybe<Vector2> aim = AimInScene(control, dice)) {
        return *aim;
    }
    // With x at 100 and a width of 200, a roll of 0.25 gives 150. After four misses the centre is
    // used, the point that Clickables tested for the controls it lists.
    for (int attempt = 0; attempt < Tries; ++attempt) {
        const Vector2 point{area.x + dice.NextFloat() * area.width, area.y + dice.NextFloat() * area.height};
        if (Reaches(control, point)) {
            return point;
        }
    }
    return area.Center();
}

// Half the presses on the hangar's open floor aim at what stands there, robots and pads, which a press at random
// rarely finds.
Maybe<Vector2> ScreenWatch::AimInScene(const Control& control, Random& dice) const {
    const auto* camera = _world.FindFirst<MetaCamera>();
    // The roll comes last, so the dice advance here only for the floor with a camera present;
    // another order would alter a seeded walk.
    if (control.Object().Name() != "Floor" || camera == nullptr || dice.NextFloat() < 0.5F) {
        return {};
    }
    std::vector<Vector2> targets;
    for (const MetaEntityReference* reference : _world.FindAll<MetaEntityReference>()) {
        if (const auto* collider = reference->Object().Find<Collider>()) {
            const Vector3 point = camera->Camera().WorldToScreen(collider->WorldBounds().center);
            // A point must lie in front of the camera, and a press there must reach the floor
            // control and not something that covers it.
            if (point.z > 0 && Reaches(control, {point.x, point.y})) {
                targets.emplace_back(point.x, point.y);
            }
        }
    }
    if (targets.empty()) {
        return {};
    }
    // With 3 targets a roll of 0.5 gives 1.5, so index 1. The remainder guards against the product
    // rounding up to the size.
    return targets[static_cast<std::size_t>(dice.NextFloat() * static_cast<float>(targets.size())) % targets.size()];
}

std::vector<std::string> ScreenWatch::Faults(bool isIdle) {
    std::vector<std::string> faults;
    if (!_references) {
        return faults;
    }
    const GUIHistoryModel& history = _gui.Factory().GetHistory();
    const std::vector<DialogHistoryEntry> shown = ShownFrontFirst(history, *_references);
    const bool blocks = std::ranges::any_of(shown, [](const auto& entry) { return entry->ShowOptions.BlockOtherArea; });
    if (_references->InputBlocker().IsActiveInHierarchy() && !blocks) {
        faults.emplace_back("the input blocker stands with no dialog before it");
    }
    if (isIdle) {
        // Behind a dialog that asks something, such as the error dialog that a failed task shows before its caller
        // hears of the failure, a blocker waits for the answer.
        for (const DialogHistoryEntry& entry : shown) {
            // Only blockers ahead of the first other dialog are faults: a throbber at the very
            // front is reported, the same throbber behind an error dialog is not.
            if (!IsBlockerOnly(entry->Description.PathToTemplate())) {
                break;
            }
            faults.push_back(entry->Description.PathToTemplate() + " blocks the screen while nothing runs");
        }
        // A kept view may serve a dialog that is open again, and then its being in sight is no
        // fault.
        const auto isOpen = [&history](const GUIWidget* view) {
            return std::ranges::any_of(history.AllControllersHistory(),
                                       [view](const DialogHistoryEntry& entry) { return entry->View.Get() == view; });
        };
        // Taking the list empties it, so each closed dialog is judged once, at the first idle
        // call; calls while something runs leave it to wait.
        for (const ClosedDialog& closed : std::exchange(_closed, {})) {
            if (!closed.controller.expired()) {
                faults.push_back("the controller of " + closed.path + " is still held after it was closed");
            }
            // A view may be kept for the next dialog of its kind, but not in sight.
            if (closed.view && closed.view->Object().IsActiveInHierarchy() && !isOpen(closed.view.Get())) {
                faults.push_back(closed.path + " still shows after it was closed");
            }
        }
    }
    return faults;
}

} // namespace Qel::Lumo
