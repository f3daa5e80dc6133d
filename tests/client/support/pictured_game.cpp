/*
 * Switches the game to a hidden window when a picture folder is set, and saves its screen.
 */
#include "client/support/pictured_game.h"

#include <cstdio>
#include <cstdlib>

#include "base/format.h"
#include "platform/window/display.h"

namespace Qel::Lumo::Client {

PicturedGame::PicturedGame() {
    if (PictureFolder()) {
        // The last 0 keeps a driver that is already set.
        setenv("SDL_VIDEODRIVER", "offscreen", 0);
        const char* size = std::getenv("LUMO_PICTURE_SIZE");
        // An unread number keeps its default: "800" gives 800x720.
        std::sscanf(size ? size : "1280x720", "%dx%d", &_size.width, &_size.height);
        options.window = WindowOptions{"Lumo", _size.width, _size.height, true};
    }
}

void PicturedGame::Photograph(const std::string& name) {
    if (const auto folder = PictureFolder()) {
        RunFor(0.5F);
        game->GetDisplay()->Photograph().SavePng(*folder / Format("{0}_{1}x{2}.png", name, _size.width, _size.height));
    }
}

} // namespace Qel::Lumo::Client
