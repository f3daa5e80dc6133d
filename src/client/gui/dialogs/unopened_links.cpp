/*
 * Shows a pop-up dialog for each link taken from the opener, with its texts looked up by
 * localization key.
 */
#include "client/gui/dialogs/unopened_links.h"

#include "client/core/localization/localization_manager.h"
#include "client/gui/core/gui_manager_companion.h"
#include "client/gui/dialogs/pop_up_dialog.h"
#include "client/gui/registry/gui_map.h"
#include "platform/services/di_container.h"
#include "platform/services/url_opener.h"

namespace Qel::Lumo::Client {

void SayUnopenedLinks(Platform::IUrlOpener& opener, Platform::DiContainer& services) {
    auto* gui = services.TryResolve<IGuiManager>();
    const auto* texts = services.TryResolve<ILocalizationManager>();
    // Checked before TakeUnopened, so a call that comes too early takes nothing from the opener
    // and a later call still finds the links.
    if (gui == nullptr || texts == nullptr) {
        return;
    }
    for (const std::string& url : opener.TakeUnopened()) {
        GuiManagerCompanion::CreateDialog<GuiControllerPopUpDialog>(*gui, GuiMap::PopUpDialog)
            ->SetInfo(texts->GetTranslate("link_not_opened_title"), texts->GetTranslate("link_not_opened_message", url),
                      texts->GetTranslate("common_close"));
    }
}

} // namespace Qel::Lumo::Client
