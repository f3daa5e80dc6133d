/*
 * Builds the command that ends the tutorial: a list of steps holding just the finished flag.
 */
#include "meta_model/commands/player_commands.h"

#include "meta_model/economy/tutorial.h"

namespace Qel::Lumo::Meta::Model {

TutorialStepMarkAsCompletedCommand TutorialStepMarkAsCompletedCommand::Finish() {
    return {{}, {std::string(TutorialProgressManager::TutorialFinishedFlag)}};
}

} // namespace Qel::Lumo::Meta::Model
