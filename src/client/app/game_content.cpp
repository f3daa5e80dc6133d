#include "client/app/game_content.h"

#include "platform/content/platform_content.h"

namespace Qel::Lumo::Client {

ContentTypes GameContent() {
    ContentTypes types = PlatformContent();
    return types;
}

}
