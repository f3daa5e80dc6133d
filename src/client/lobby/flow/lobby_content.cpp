#include "client/lobby/flow/lobby_content.h"

#include "client/lobby/flow/hangar_model.h"

namespace Qel::Lumo::Client {

// One line a type.
void AddLobbyContent(ContentTypes& types) {
    types.Add<HangarSceneReferences>("HangarSceneReferences");
}

} // namespace Qel::Lumo::Client
