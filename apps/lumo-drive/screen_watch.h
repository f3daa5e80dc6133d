#pragma once

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "base/maybe.h"
#include "base/random.h"
#include "base/signal.h"
#include "platform/math/vector.h"
#include "platform/scene/ref.h"
#include "shared/namespaces.h"

namespace Qel::Platform {
class Control;
class SceneObject;
class SceneWorld;
class UiSystem;
} // namespace Qel::Platform

namespace Qel::Lumo::Client {
class GUIManager;
class GUIWidget;
class IGuiViewController;
class UiSceneObjectReferences;
} // namespace Qel::Lumo::Client

namespace Qel::Lumo {

/// Watches the GUI of a running game for a walk that clicks through it: which screens open, what a player can click,
/// and whether what has closed is gone.
class ScreenWatch {
public:
    ScreenWatch(SceneWorld& world, Client::GUIManager& gui);

    /// Each path of a screen or dialog that was opened, with how often.
    const std::map<std::string, int>& Opened() const { return _opened; }
    /// Grows whenever a dialog opens or closes.
    int Changes() const { return _changes; }
    /// The paths of the open dialogs whose views are shown, the front-most first.
    std::vector<std::string> Shown() const;

    /// The front-most shown dialog that blocks the others or can be worked, or else the front-most; empty with none.
    std::string FrontMost() const;
    /// Whether a player sees the screen of this path: it is shown, draws something (a cached screen may be shown and
    /// hide all it has), and no shown dialog before it blocks it.
    bool IsInSight(const std::string& path) const;

    /// The usable controls that a press at their centre reaches, in the order of the scenes and their hierarchies.
    std::vector<Control*> Clickables() const;
    /// A point at random within the control that a press reaches, or else its centre.
    Vector2 PointOn(Control& control, Random& dice) const;

    /// What is wrong now: an input blocker with no screen before it, a blocking dialog that stays although nothing is
    /// running, and closed dialogs that still show or whose controllers are still held. `isIdle` says that no command
    /// is being answered and no screen is coming or going; closed dialogs are judged then, and forgotten.
    std::vector<std::string> Faults(bool isIdle);

private:
    struct ClosedDialog {
        std::string path;
        std::weak_ptr<Client::IGuiViewController> controller;
        Ref<Client::GUIWidget> view;
    };

    static SceneObject* TakerOfPress(SceneObject* hit);
    Maybe<Vector2> AimInScene(const Control& control, Random& dice) const;
    bool Reaches(const Control& control, Vector2 point) const;

    SceneWorld& _world;
    Client::GUIManager& _gui;
    Ref<Client::UiSceneObjectReferences> _references;
    std::map<std::string, int> _opened;
    std::vector<ClosedDialog> _closed;
    int _changes = 0;
    Subscription _onAdd;
    Subscription _onRemove;
    Subscription _onClear;
};

} // namespace Qel::Lumo
