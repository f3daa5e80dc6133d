#pragma once

#include <string>
#include <vector>

#include "base/maybe.h"
#include "meta_engine/model/bundle.h"
#include "meta_model/config/meta_setup.h"
#include "platform/ui/sprite.h"
#include "shared/namespaces.h"

namespace Qel::Lumo::Meta::Model {
class UpgradableItem;
}

namespace Qel::Lumo::Client {

class ISpecializationDescriptions;

/// What one upgrade level or one perk level says about itself, read from the "ui." keys of its modifications. Lists
/// keep a missing element as an empty place, so that the screens can report it.
struct UpgradeBranchDescription {
    /// One row of numbers, such as a stat before and after.
    struct ParamDescription {
        struct Keys {
            static inline const std::string Header = "header";
            static inline const std::string Min = "min";
            static inline const std::string Max = "max";
        };

        std::string HeaderLocKey;
        Maybe<std::string> MinValue;
        Maybe<std::string> MaxValue;

        static ParamDescription Parse(const Engine::BundleSnapshot& bundle);
        /// Position i is the bundle at index key i, or none.
        static std::vector<Maybe<ParamDescription>> ParseArray(const Engine::BundleSnapshot& bundle, int count);
    };

    /// A text array under K keeps its length under K + "Count" and its elements under K + "[i]".
    struct Keys {
        static inline const std::string Title = "ui.title";
        static inline const std::string Description = "ui.description";
        static inline const std::string DescriptionParam = "ui.descriptionParam";
        static inline const std::string Param = "ui.param";
        static inline const std::string ParamCount = "ui.paramCount";
        static inline const std::string Buffs = "ui.buff";
        static inline const std::string DeBuffs = "ui.debuff";

        struct BuffsKeys {
            static inline const std::string LocKey = "locKey";
            static inline const std::string Param = "param";
        };
    };

    /// At most five decimals, without trailing zeros.
    static constexpr const char* DoubleFormat = "0.#####";

    std::string TitleLocKey;
    std::string DescriptionLocKey;
    std::vector<std::string> DescriptionParams;
    std::vector<Maybe<ParamDescription>> Params;
    std::vector<Maybe<Model::LocalizableText>> BuffsLocKeys;
    std::vector<Maybe<Model::LocalizableText>> DeBuffsLocKeys;

    /// Always gives a description: what is missing or mistyped is logged and left empty.
    static Maybe<UpgradeBranchDescription> Parse(const Engine::BundleSnapshot& bundle);

    // The readers. Only a value of another kind under a text or list key throws.
    static int GetIntSafe(const Engine::BundleSnapshot& bundle, const std::string& key);
    static std::string GetString(const Engine::BundleSnapshot& bundle, const std::string& key);
    static Maybe<std::string> GetStringOpt(const Engine::BundleSnapshot& bundle, const std::string& key);
    static std::vector<std::string> GetStringArray(const Engine::BundleSnapshot& bundle, const std::string& baseKey);
    static std::vector<Maybe<Model::LocalizableText>> GetLocalizableTexts(const Engine::BundleSnapshot& bundle,
                                                                          const std::string& baseKey);
};

/// What one level of an item shows: one branch for a stat-up level, two for a perk level with a choice, none for an
/// ultimate level.
struct UpgradeBranchesDescription {
    struct Branch {
        /// The item level of a stat-up level; the perk level of a perk branch.
        int Level = 0;
        /// The item's last level; for a perk branch the number of branches.
        int MaxLevel = 0;
        UpgradeBranchDescription Description;
    };

    Maybe<Branch> First;
    Maybe<Branch> Second;

    static const UpgradeBranchesDescription None;
};

inline const UpgradeBranchesDescription UpgradeBranchesDescription::None{};

/// The two branches with the icons of their specialisations; an icon is empty where there is none.
struct UpgradeBranchesDescriptionWithIcons {
    Maybe<UpgradeBranchesDescription::Branch> First;
    Sprite FirstIcon;
    Maybe<UpgradeBranchesDescription::Branch> Second;
    Sprite SecondIcon;

    static UpgradeBranchesDescriptionWithIcons Create(const UpgradeBranchesDescription& branches,
                                                      const ISpecializationDescriptions* specializationDescriptions);
};

/// Levels are item levels from 1; level L has the entry L - 2. Branches are numbered 1 and 2.
namespace GuiControllerUpgradeItemUtils {

/// Throws `ArgumentOutOfRangeException` for a kind that no screen knows.
UpgradeBranchesDescription GetCurrentBranchesDescriptions(const Model::UpgradableItem& item, int level);
/// None for a branch that the item lacks. A perk level past the branch's last entry shows that entry.
Maybe<UpgradeBranchesDescription::Branch> GetPerkProgressionDescription(const Model::UpgradableItem& item, int level,
                                                                        int branch);

} // namespace GuiControllerUpgradeItemUtils

/// What the upgrade screens ask of an item's level history. "Current" is the item's level.
namespace UpgradableItemExtensions {

/// A perk level of an item with more than one branch.
bool HasBranchSelection(const Model::UpgradableItem& item, int level);
/// None for the base level, a level not reached yet, and a level reached without a choice.
Maybe<int> GetSelectedBranchAtLevel(const Model::UpgradableItem& item, int level);
bool IsNextLevel(const Model::UpgradableItem& item, int level);
int GetPerkLevel(const Model::UpgradableItem& item, int branch);
/// The perk level that the branch has, or would have, at that item level.
int GetPerkLevelAtMoment(const Model::UpgradableItem& item, int level, int branch);
/// For a level not above the current one: the branch's perk level had it been chosen there.
int GetPerkLevelAtPreviousLevel(const Model::UpgradableItem& item, int level, int branch);
/// For a level above the current one: the branch's perk level if every perk level up to it chose the branch.
int GetMaxLevelPerkCanReachUpToItemLevel(const Model::UpgradableItem& item, int level, int branch);

} // namespace UpgradableItemExtensions

} // namespace Qel::Lumo::Client
