/*
 * Holds the announcements' screen and the part that moves it. The controller writes an offset
 * state into a model component, and the view component for that model turns the state into a
 * height, so neither refers to the other.
 */
#pragma once

#include "client/battle/hud/messages/game_messages.h"
#include "client/gui/binding/view_component.h"
#include "client/gui/core/gui_controller.h"
#include "platform/ui/rect_transform.h"

namespace Qel::Lumo::Client {

/// What the messages have to make room for.
enum class OffsetState { Default, ContestZone };
QEL_ENUM_NAMES(OffsetState, Default, ContestZone);

struct ModelComponentMessageScreenRootOffset final : ModelComponentBase {
    NotifierProperty<OffsetState> State;
};

/// Moves the messages up or down when the state changes.
class GuiViewControllerMessageScreenRootOffset final
    : public GuiViewComponentBase<ModelComponentMessageScreenRootOffset> {
    void DescribeSettings(Fields& fields) override;
    void CustomInit() override;

    OrderedMap<OffsetState, float> _offsetDictionary;
    Ref<RectTransform> _offsetTransform;
};

/// The battle's announcements.
class GuiControllerGameMessagesScreen final : public GuiControllerShooterBase<ModelsComponentContainer> {
public:
    // Callable only once CustomInit has filled the optional.
    GuiControllerGameMessages& GameMessages() { return *_gameMessages; }
    // Needs CustomInit first as well, because _rootOffset is null until then.
    void SetRootOffsetState(OffsetState state) { _rootOffset->State.Set(state); }

private:
    void CustomInit() override;
    Routine RunChannels();

    std::optional<GuiControllerGameMessages> _gameMessages;
    // Belongs to the view model's registry, and is not owned here.
    ModelComponentMessageScreenRootOffset* _rootOffset = nullptr;
};

} // namespace Qel::Lumo::Client
