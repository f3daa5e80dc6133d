#pragma once

#include <exception>
#include <memory>
#include <string>
#include <vector>

#include "meta_engine/model/items.h"
#include "meta_model/economy/meta_model_base.h"
#include "meta_model/economy/price.h"
#include "meta_model/items/attributes.h"
#include "meta_model/items/perk_levels.h"
#include "meta_model/items/upgrade_tokens.h"

namespace Qel::Lumo::Meta::Model {

class IMetaAnalytics;
class LumoWallet;

namespace UpgradableItemDefinitions {

/// The level of an item that has never been upgraded.
inline constexpr int FirstLevel = 1;
inline constexpr int ProgressionStartLevel = 2;
inline constexpr int StartPerkBranchNumber = 1;
/// What the history holds for an upgrade without a branch.
inline constexpr int BranchNotSelected = 0;

/// The keys of a compiled progression.
namespace Internal {
inline const BundleKey Level{"level"};
inline const BundleKey UpgradeKind{"kind"};
inline const BundleKey UpgradeTokenAmount{"ut_amount"};
inline const BundleKey UpgradeCurrencyName{"uc_name"};
inline const BundleKey UpgradeCurrencyAmount{"uc_amount"};
inline const BundleKey PerkProgressions{"sub_p"};
inline const BundleKey Branch{"Branch"};
} // namespace Internal

} // namespace UpgradableItemDefinitions

/// One perk branch of an item.
struct UpgradableItemPerkProgression {
    /// The attribute values that one perk level sets.
    struct Entry {
        int Level = 0;
        BundleSnapshot Modifications;
    };

    /// The branches stored in a compiled progression or faction ability, numbered from 1 by position.
    static std::vector<UpgradableItemPerkProgression> Load(const BundleSnapshot& progression);

    int Branch = 0;
    /// Position i is perk level i + 1.
    std::vector<Entry> Entries;
};

/// The levels and perk branches of one kind of item. By default there are none.
struct UpgradableItemDescription {
    /// What one level costs, and the attribute values that it sets.
    struct Entry {
        int Level = 0;
        UpgradeKind Kind = UpgradeKind::StatUp;
        /// The upgrade tokens, then the money.
        std::vector<Model::Price> Price;
        BundleSnapshot Modifications;
    };

    static UpgradableItemDescription From(const Blueprint& blueprint, Faction faction, ProgressionType progressionType);

    /// Null when that level has no entry.
    const Entry* FindLevelEntry(int level) const;
    const Entry& GetLevelEntry(int level) const;
    /// What an upgrade from `level` would reach; null at the last level.
    const Entry* FindNextLevelEntry(int level) const;

    /// 0 without entries.
    int MaxLevel = 0;
    /// Position i is level i + 2.
    std::vector<Entry> Entries;
    std::vector<UpgradableItemPerkProgression> PerksProgressions;
};

/// A description whose attributes change with level and perks. Values override and never add up: a reached perk entry
/// wins, the lowest branch first; then the highest level entry reached; then the blueprint.
struct UpgradableItemDescriptionTrait {
    /// Holds the base values. A faction ability has none.
    Maybe<Blueprint> Base;
    UpgradableItemDescription Progression;
};

/// The lookups of the battle. Unless they say otherwise, they log an error and carry on instead of throwing.
namespace UpgradableItemDescriptionTraitLogic {

/// Lets errors through.
Maybe<BundleValue> FindActualValue(const UpgradableItemDescriptionTrait& trait, int unitLevel,
                                   const PerkLevels& perksLevels, const BundleKey& attribute);
void LogFailedLookup(const BundleKey& attribute, const std::exception_ptr& error);

Maybe<BundleValue> GetActualValue(const UpgradableItemDescriptionTrait& trait, int unitLevel,
                                  const PerkLevels& perksLevels, const BundleKey& attribute);

template <class T>
T GetActualValue(const UpgradableItemDescriptionTrait& trait, int unitLevel, const PerkLevels& perksLevels,
                 const AttributeValueDefinition<T>& attribute) {
    try {
        if (const auto value = FindActualValue(trait, unitLevel, perksLevels, attribute.Key)) {
            return attribute.MetaToCoreValueConverter(*value);
        }
    } catch (const std::exception&) {
        LogFailedLookup(attribute.Key, std::current_exception());
    }
    return attribute.DefaultValue;
}

/// Throws when the attribute is set nowhere.
BundleValue GetRequiredActualValue(const UpgradableItemDescriptionTrait& trait, int unitLevel,
                                   const PerkLevels& perksLevels, const BundleKey& attribute);

/// One value for each branch that sets the attribute or, failing that, the level's value. Never a base value.
std::vector<BundleValue> GetActualValues(const UpgradableItemDescriptionTrait& trait, int unitLevel,
                                         const PerkLevels& perksLevels, const BundleKey& attribute);

} // namespace UpgradableItemDescriptionTraitLogic

/// The level and perks of one owned item, all derived from the history of upgrades that the item stores.
/// Perk branches are numbered from 1 here.
class UpgradableTrait : public MetaModelBase {
public:
    UpgradableTrait(Item item, std::shared_ptr<const UpgradableItemDescription> description, bool readonly);

    const UpgradableItemDescription& Description() const { return *_description; }

    int Level() const;
    bool IsMaxLevelReached() const { return Level() >= Description().MaxLevel; }
    /// Null at the last level.
    const UpgradableItemDescription::Entry* FindNextLevelEntry() const {
        return Description().FindNextLevelEntry(Level());
    }

    int GetPerkLevel(int perkBranch) const;
    /// `level` lies between 2 and the level before the present one.
    int GetPerkLevelAtPreviousItemLevel(int perkBranch, int level) const;
    /// Only the branches that have been advanced.
    PerkLevelsByBranch GetPerksLevels() const;
    /// The branch chosen at the upgrade that reached `level`.
    Maybe<int> GetUpgradeBranch(int level) const;
    /// From reached level to chosen branch. Adds it to an item that has none.
    Bundle GetUpgradesHistory() const;

    Maybe<BundleValue> GetActualValue(const BundleKey& attribute) const;

    /// Pays for the next level and takes it. A choice that the level does not offer throws `MetaEngineException`.
    void UpgradeToNextLevel(Maybe<int> selectedBranch, LumoWallet& wallet, IMetaAnalytics& analytics) const;

private:
    int BranchCount() const { return static_cast<int>(Description().PerksProgressions.size()); }
    void EnsureBranchExists(int perkBranch) const;
    int CountChoices(int perkBranch, int upToLevel) const;
    Maybe<int> ResolveBranch(UpgradeKind kind, Maybe<int> selectedBranch) const;
    [[noreturn]] void RefuseUpgrade(std::string_view reason, std::string_view details = {}) const;
    void TrackUpgrade(int newLevel, Maybe<int> branch, IMetaAnalytics& analytics) const;

    Item _item;
    std::shared_ptr<const UpgradableItemDescription> _description;
};

} // namespace Qel::Lumo::Meta::Model
