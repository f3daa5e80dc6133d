#pragma once

#include <string>

#include "client/support/gui_stage.h"
#include "client/support/running_game.h"

namespace Qel::Lumo::Client {

/// The whole game as `RunningGame` runs it. With LUMO_PICTURES set to a folder it has a hidden window of
/// LUMO_PICTURE_SIZE ("1280x720" unless told), and `Photograph` saves what that window shows.
class PicturedGame : public RunningGame {
protected:
    PicturedGame();

    /// Lets the screen settle for half a second and saves it as "NAME_WxH.png" in the picture folder; without one,
    /// does nothing, so that the test runs as it would headless.
    void Photograph(const std::string& name);

private:
    PictureSize _size{1280, 720};
};

} // namespace Qel::Lumo::Client
