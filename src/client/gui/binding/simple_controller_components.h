/*
 * Gives controllers typed access to single model components, so that they needn't handle the
 * observable properties themselves. The values live in the model component that `Model()` returns;
 * a setter writes there, and whatever listens to that property, such as a bound view, is told from
 * there. Events travel the other way, from the model component to the controller.
 */
#pragma once

#include "client/gui/binding/animator_model.h"
#include "client/gui/binding/controller_component.h"
#include "client/gui/binding/model_components.h"

namespace Qel::Lumo::Client {

class GuiControllerComponentBool final : public GuiControllerComponentBase<ModelComponentBool> {
public:
    bool Value() const { return Model().Value.Value(); }
    void SetValue(bool value) { Model().Value.Set(value); }
};

class GuiControllerComponentClicked final : public GuiControllerComponentBase<ModelComponentClicked> {
public:
    GameEvent<>& OnClicked() const { return Model().OnEvent; }
};

template <class TModelComponent>
class GuiControllerComponentPicture final : public GuiControllerComponentBase<TModelComponent> {
public:
    // `this->` is required: the base depends on the template parameter, so a bare `Model()` would
    // not be looked up in it.
    const Sprite& Img() const { return this->Model().Img.Value(); }
    void SetImg(Sprite sprite) { this->Model().Img.Set(std::move(sprite)); }
};

using GuiControllerComponentImage = GuiControllerComponentPicture<ModelComponentImage>;
using GuiControllerComponentTexture = GuiControllerComponentPicture<ModelComponentTexture>;

class GuiControllerComponentInputField final : public GuiControllerComponentBase<ModelTextInputComponent> {
public:
    GameEvent<GameEventSimpleArg<std::string>>& IntentTextChange() const { return Model().IntentTextChange; }
    NotifierProperty<Maybe<std::string>>& Text() const { return Model().Text; }
};

/// Shows seconds as "59", "1:00" and "60:00".
class GuiControllerComponentSimpleTimmer final : public GuiControllerComponentBase<ModelComponentText> {
public:
    void SetTime(int seconds) {
        // Below 60 the number stays bare, negative values included. 125 gives 125 / 60 = 2 and 125
        // % 60 = 5, padded to "2:05".
        Model().Text.Set(seconds < 60 ? ToText(seconds) : Format("{0}:{1:00}", seconds / 60, seconds % 60));
    }
};

using GuiControllerComponentAnimation = GuiControllerComponentBase<ModelComponentAnimation>;

class GuiControllerComponentAnchor final : public GuiControllerComponentBase<GuiModelComponentAncor> {
public:
    Alignment Ancor() const { return Model().Anchor.Value(); }
    void SetAncor(Alignment anchor) { Model().Anchor.Set(anchor); }
};

class GuiControllerScrollTarget final : public GuiControllerComponentBase<ModelComponentScrollTarget> {
public:
    /// The player dragged the list to this element.
    GameEvent<GameEventSimpleArg<int>> IntentSetTarget;

    int Target() const { return Model().SetTarget.Value().index; }
    void SetTarget(int index, bool instantly) { Model().SetTarget.Set({index, instantly}); }

private:
    // Passes a drag on as an intent only. `Target()` isn't written here, so it keeps the index
    // that was last set.
    void CustomInit() override { Subscriptions().Redispatch(Model().OnDragToTarget, IntentSetTarget); }
};

} // namespace Qel::Lumo::Client
