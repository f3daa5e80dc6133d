/*
 * Computes a player's colour from the nickname alone, so nothing is stored per player.
 */
#include "client/gui/registry/player_icon_provider.h"

#include "base/text.h"
#include "platform/assets/assets.h"

namespace Qel::Lumo::Client {

void PlayerIconConfig::OnLoaded() {
    // GetByNick takes the remainder by the list's size, which must not be zero.
    if (availableIconColors.empty()) {
        throw ArgumentException("at least one colour is needed");
    }
}

PlayerIconColorProvider::PlayerIconColorProvider(Assets& assets)
    : _config(assets.Load<PlayerIconConfig>(PlayerIconConfig::Path)) {}

Color PlayerIconColorProvider::GetByNick(std::string_view nick) const {
    const std::u16string ownPart =
        Text::ToUtf16(Text::Replace(Text::Replace(Text::ToLower(nick), "player ", ""), "bot #", ""));
    const std::vector<Color>& colors = _config->availableIconColors;
    // With 5 colours, "Player 42" leaves "42", and '4' has the code 52, so the index is 52 % 5 =
    // 2. An empty rest takes the first colour.
    return colors[ownPart.empty() ? 0 : ownPart.front() % colors.size()];
}

} // namespace Qel::Lumo::Client
