/*
 * Gathers the tutorial step names that occur in the shipped YAML content. ReadFrom starts with two
 * fixed flags, walks the tree files through StepsOf and Collect, then adds the locked features of
 * the game settings. If the folder or the settings file is absent, that part is skipped, and the
 * result may hold just the fixed flags.
 */
#include "backend/handlers/tutorial_steps.h"

#include "base/files.h"
#include "base/yaml.h"
#include "meta_model/economy/tutorial.h"

namespace Qel::Lumo::Backend {
namespace {

/// Where the client finds the tutorials' trees and the features that they unlock.
constexpr const char* TreesFolder = "MetaTutorial";
// Compared with the file name alone, so the tree may lie at any depth below the folder.
constexpr const char* MetaTutorialTree = "MetaTutorialBehaviourTree.yaml";
constexpr const char* GameSettingsFile = "Settings/GameSettings.yaml";
/// The action of a tree that marks its step.
constexpr std::string_view CompletingAction = "MetaTutorCompleteStep";

// A completed step is also in named, so adding named to the known steps covers both lists.
struct TreeSteps {
    /// Every value of a "stepName", such as those that the tree only asks about.
    std::vector<std::string> named;
    /// Those that the tree marks.
    std::vector<std::string> completed;
};

// Walks the document depth first and appends in the order met, keeping repeats. A map with
// stepName "a" and the completing type adds "a" to both lists; with another type, or none, it adds
// "a" to named only.
void Collect(const Document& node, TreeSteps& steps) {
    if (node.IsList()) {
        for (const Document& child : node.AsList()) {
            Collect(child, steps);
        }
        return;
    }
    if (!node.IsMap()) {
        return;
    }
    if (const Document* step = node.Find("stepName"); step != nullptr && step->IsText()) {
        steps.named.push_back(step->AsText());
        if (const Document* type = node.Find("type");
            type != nullptr && type->IsText() && type->AsText() == CompletingAction) {
            steps.completed.push_back(step->AsText());
        }
    }
    // A map that held a step is still searched, since further steps can be nested in its values.
    for (const auto& [name, value] : node.AsMap()) {
        Collect(value, steps);
    }
}

TreeSteps StepsOf(const std::filesystem::path& tree) {
    TreeSteps steps;
    for (const Document& document : Yaml::ParseAll(Files::ReadText(tree), tree.string())) {
        Collect(document, steps);
    }
    return steps;
}

} // namespace

TutorialSteps TutorialSteps::ReadFrom(const std::filesystem::path& contentFolder) {
    TutorialSteps steps;
    steps.Known = {std::string(Model::TutorialProgressManager::TutorialFinishedFlag),
                   std::string(BattleTutorialCompleted)};
    // The check is needed because the directory iterator throws when the folder does not exist.
    if (const std::filesystem::path trees = contentFolder / TreesFolder; std::filesystem::is_directory(trees)) {
        for (const auto& entry : std::filesystem::recursive_directory_iterator(trees)) {
            if (entry.is_regular_file() && entry.path().extension() == ".yaml") {
                TreeSteps tree = StepsOf(entry.path());
                steps.Known.insert(tree.named.begin(), tree.named.end());
                if (entry.path().filename() == MetaTutorialTree) {
                    // This replaces the list instead of adding to it, so the content should have
                    // one file of this name.
                    steps.MetaTutorial = std::move(tree.completed);
                }
            }
        }
    }
    if (const std::filesystem::path settings = contentFolder / GameSettingsFile; std::filesystem::exists(settings)) {
        for (const Document& document : Yaml::ParseAll(Files::ReadText(settings), settings.string())) {
            // A document that is not a map, or has no such key, gives null and is passed over.
            if (const Document* features = document.IsMap() ? document.Find("lockedContent") : nullptr) {
                for (const Document& feature : features->AsList()) {
                    steps.Known.insert(feature.AsText());
                }
            }
        }
    }
    return steps;
}

} // namespace Qel::Lumo::Backend
