#pragma once

#include <filesystem>
#include <set>
#include <string>
#include <vector>

#include "meta_model/namespaces.h"

namespace Qel::Lumo::Backend {

/// The tutorial steps that a client may mark as completed, read from the content that the game ships: the steps of
/// the tutorials' trees, the features that the meta tutorial unlocks, and the ends of the battle and meta tutorials.
/// What is not among them would only grow the player's save.
struct TutorialSteps {
    /// Marked when the battle tutorial has been played.
    static constexpr std::string_view BattleTutorialCompleted = "core.tutorial_completed";

    /// Those of the meta tutorial's own tree: its end may be marked only once they all are.
    std::vector<std::string> MetaTutorial;
    std::set<std::string, std::less<>> Known;

    /// Throws `SerializationException` for a tree or settings file that does not parse.
    static TutorialSteps ReadFrom(const std::filesystem::path& contentFolder);
};

} // namespace Qel::Lumo::Backend
