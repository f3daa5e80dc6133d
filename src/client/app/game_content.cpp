#include "client/app/game_content.h"

#include "client/core/core_content.h"
#include "client/gui/gui_content.h"
#include "platform/content/platform_content.h"

namespace Qel::Lumo::Client {

ContentTypes GameContent() {
    ContentTypes types = PlatformContent();
    AddCoreContent(types);
    AddGuiContent(types);
    return types;
}

}
