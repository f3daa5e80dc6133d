#include "content_check.h"

#include <algorithm>
#include <cstdio>
#include <set>

#include <fmt/format.h>

#include "backend/expressions/compile_tables.h"
#include "client/core/localization/content_text_tables.h"
#include "meta_model/config/validation_helpers.h"
#include "meta_model/economy/keys.h"
#include "meta_model/items/abilities/ability_description.h"
#include "meta_model/items/descriptions.h"
#include "platform/assets/assets.h"
#include "shared/abilities/abilities.h"
#include "shared/foundation/resource_paths.h"

namespace Qel::Lumo {
namespace {

/// Whether the robot's ability is the weapon of a slot that its ability button fires, which no table configures.
bool HasWeaponLikeAbility(const Engine::Blueprint& robot) {
    return std::ranges::any_of(Model::CharacterDescription(robot).WeaponSlotsForAbilities, [](const auto& slot) {
        return slot.AbilityTrigger == Some(Model::AbilityTriggerKind::WeaponLike);
    });
}

/// The battle accepts a robot whose ability has no table, since its template may bring the ability along; of the
/// shipped robots only the swarm's does, and the kit of any other would fail in every frame. A weapon-like ability is
/// made from its slot's weapon.
Model::Errors FindRobotsWithoutAbilityTables(const Engine::GameConfig& config) {
    Model::Errors errors;
    for (const Engine::Blueprint& robot : config.Blueprints.FindByTag(Model::CharacterDescription::Tag)) {
        const Maybe<std::string> ability = robot.FindAsString(Model::Keys::AbilityId);
        if (!ability || Shared::AbilityId(*ability) == Shared::Abilities::Swarm || HasWeaponLikeAbility(robot)) {
            continue;
        }
        const Engine::Blueprint* table = config.Blueprints.TryGetById(Engine::BlueprintId::ValueOf(*ability));
        if (table == nullptr || !table->HasTag(Model::AbilityConst::AbilityTag)) {
            errors.push_back({Model::ValidationHelpers::Source(robot),
                              Model::ValidationHelpers::Location(Model::Keys::AbilityId),
                              Format("There is no ability table '{0}'", *ability)});
        }
    }
    return errors;
}

/// The lobby shows each robot that a player can own as a template of its own, which only the lobby loads.
Model::Errors FindRobotsWithoutLobbyTemplates(const Engine::GameConfig& config, Platform::Assets& assets) {
    Model::Errors errors;
    for (const Engine::Blueprint& robot : config.Blueprints.FindByTag(Model::CharacterDescription::Tag)) {
        const std::string path = Shared::ResourcesPathUtils::MakeMetaCharacterPath(robot.Id().Value());
        if (!assets.Exists(path)) {
            errors.push_back({Model::ValidationHelpers::Source(robot), Model::ValidationHelpers::Location("id"),
                              Format("There is no lobby template '{0}'", path)});
        }
    }
    return errors;
}

/// Tables refer to one another, so they are checked all together.
void CheckTables(Platform::Assets& assets, std::set<std::string>& faults) {
    std::string report;
    try {
        const Engine::GameConfigWithParts compiled = Backend::CompileTables(assets.Folder() / "Tables");
        Model::Errors errors = FindRobotsWithoutAbilityTables(compiled.Config);
        std::ranges::move(FindRobotsWithoutLobbyTemplates(compiled.Config, assets), std::back_inserter(errors));
        report = Model::RawTables::Report(errors, compiled.Parts);
    } catch (const std::exception& error) {
        report = error.what();
    }
    for (const std::string& line : Text::Split(report, '\n')) {
        if (!line.empty() && faults.emplace(line).second) {
            fmt::print(stderr, "{}\n", line);
        }
    }
}

/// A shipped translation has a text for every English key: the game would show English in its midst.
void CheckTranslation(Platform::Assets& assets, const std::string& file, std::set<std::string>& faults) {
    const std::string folder = Format("{0}/", Client::ManagerLocalization::LocalizationFolder);
    if (!file.starts_with(folder)) {
        return;
    }
    const Maybe<Client::SystemLanguage> language = Client::ParseLanguage(file.substr(folder.size()));
    if (!language || *language == Client::SystemLanguage::English) {
        return;
    }
    const std::vector<std::string> missing = Client::KeysWithoutTranslation(assets, *language);
    if (missing.empty()) {
        return;
    }
    constexpr std::size_t KeysNamed = 10;
    std::string keys;
    for (std::size_t index = 0; index < std::min(missing.size(), KeysNamed); ++index) {
        keys += (index == 0 ? "" : ", ") + missing[index];
    }
    const std::string fault = Format("{0}.yaml: no text for {1} of the English keys: {2}{3}", file, missing.size(),
                                     keys, missing.size() > KeysNamed ? ", ..." : "");
    if (faults.insert(fault).second) {
        fmt::print(stderr, "{}\n", fault);
    }
}

} // namespace

bool CheckContent(Platform::Assets& assets, const std::string& path) {
    const std::vector<std::string> files = assets.Exists(path) ? std::vector{path} : assets.List(path);
    if (files.empty()) {
        throw IOException(Format("there is no content in '{0}'", (assets.Folder() / path).string()));
    }
    // A fault in a much-used file comes up again with each of its users.
    std::set<std::string> faults;
    const auto isTable = [](const std::string& file) { return file.starts_with("Tables/"); };
    if (std::ranges::any_of(files, isTable)) {
        CheckTables(assets, faults);
    }
    for (const std::string& file : files) {
        if (isTable(file)) {
            continue;
        }
        try {
            assets.Check(file);
            CheckTranslation(assets, file, faults);
        } catch (const std::exception& error) {
            const std::string fault = error.what();
            if (faults.insert(fault).second) {
                fmt::print(stderr, "{}{}\n", fault,
                           fault.starts_with(file + ".") ? "" : " (while loading " + file + ")");
            }
        }
    }
    fmt::print("{} files, {} faults\n", files.size(), faults.size());
    return faults.empty();
}

} // namespace Qel::Lumo
