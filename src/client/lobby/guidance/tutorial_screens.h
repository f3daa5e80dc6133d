#pragma once

#include "client/gui/binding/view_model.h"
#include "client/gui/core/gui_controller.h"
#include "platform/scene/ref.h"

namespace Qel::Platform {
class RectTransform;
}

namespace Qel::Lumo::Client {

class IBusReferences;
struct ModelComponentReferences;
struct ModelTutorialScrollerComponent;

/// A frame over one element of the screens underneath, which the tutorial points at. While open it is published in
/// the bus references, so that a tree can close it by its id; only one can be open at a time.
class GuiControllerElementSelectionScreen final : public GuiControllerShooterBase<ModelsComponentContainer>,
                                                  public Referable {
public:
    static constexpr const char* GlobalSelectionId = "guiElementSelection";

    /// One element a screen: a second call throws.
    void Select(RectTransform& rectTransform);

private:
    void Inject(DiContainer& container) override;
    void CustomInit() override;
    void CustomUninit() override;

    ModelComponentReferences* _rectReference = nullptr;
    IBusReferences* _references = nullptr;
    bool _isRegistered = false;
};

/// Pages of explanation with back, next and battle buttons. The view keeps the page; the controller reports it.
class GuiControllerTutorialScreen final : public GuiControllerShooterBase<ModelsComponentContainer> {
public:
    /// The battle button, shown on the last page.
    GameEvent<> OnComplete;
    /// The new page's index, at every change of page.
    GameEvent<GameEventSimpleArg<int>> OnStep;

private:
    void CustomInit() override;

    ModelTutorialScrollerComponent* _inputComponent = nullptr;
    GameEventSimpleArg<std::string> _args;
};

} // namespace Qel::Lumo::Client
