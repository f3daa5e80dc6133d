#include "client/support/road.h"

namespace Qel::Lumo::Client {
namespace {

// Headless, every click through the game's own pointer input. The same road through a real window is a desktop test.
TEST_F(Road, ANewPlayerConsentsFightsABotsBattleAndComesBackToTheHangarChangedAsTheResultsSaid) {
    Travel();
}

} // namespace
} // namespace Qel::Lumo::Client
