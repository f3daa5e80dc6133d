#pragma once

#include "client/gui/binding/view_model.h"
#include "client/gui/core/gui_manager.h"
#include "shared/services/sound_service.h"

namespace Qel::Lumo::Client {

/// The client's one message box: a title, a message and a button.
class GuiControllerPopUpDialog final : public GuiControllerShooterBase<ModelsComponentContainer> {
public:
    void SetInfo(const std::string& title, const std::string& message, const std::string& buttonText);
    void SetupWithLocalizationKey(std::string_view titleKey, std::string_view messageKey,
                                  std::string_view buttonTextKey);

    /// Whether the button closes the dialog, which it does after raising the event.
    bool AutoClose = true;
    GameEvent<> OnActionButtonClicked;

private:
    void Inject(DiContainer& container) override { container.Fill(_soundService); }
    void CustomInit() override;

    ISoundService* _soundService = nullptr;
    ModelComponentText* _titleComponent = nullptr;
    ModelComponentText* _messageComponent = nullptr;
    ModelComponentText* _buttonTextComponent = nullptr;
};

namespace GuiControllerPopUpDialogCompanion {

std::shared_ptr<GuiControllerPopUpDialog> ShowPopup(IGuiManager& guiManager, std::string_view titleKey,
                                                    std::string_view messageKey, std::string_view buttonTextKey);

}

} // namespace Qel::Lumo::Client
