#pragma once

#include <memory>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "base/ordered_map.h"
#include "client/core/observables/notifier_property.h"
#include "client/screens/armory_tab.h"
#include "client/screens/lobby_menu_tab.h"
#include "client/screens/quest_tab.h"
#include "meta_model/items/descriptions.h"

namespace Qel::Lumo::Client {

class IContentHighlightController;

/// The value a keyed highlight must have to count: any, or one text (compared without regard to case).
struct HighlightRequiredValue {
    Maybe<std::string> Value;

    bool IsAny() const { return !Value.HasValue(); }
    static HighlightRequiredValue Any() { return {}; }
    static HighlightRequiredValue Specified(std::string value) { return {std::move(value)}; }

    std::string ToString() const;
    bool operator==(const HighlightRequiredValue&) const = default;
};

/// Told when one key is highlighted (again, with another value) and when it is reset.
class HighlightListener {
public:
    HighlightListener(std::string key, Action<> onHighlighted, Action<> onHighlightReset,
                      IContentHighlightController& controller)
        : Key(std::move(key)), OnHighlighted(std::move(onHighlighted)), OnHighlightReset(std::move(onHighlightReset)),
          _controller(&controller) {}

    const std::string Key;
    const Action<> OnHighlighted;
    const Action<> OnHighlightReset;

    /// May be called twice.
    void Unsubscribe();

private:
    IContentHighlightController* _controller;
};

/// A taken display group of one key, until `Release`. It forgets the group on release, so that a holder kept past it
/// cannot free the group for whoever takes it next; for the same reason there are no copies.
class HighlightGroupHolder {
public:
    HighlightGroupHolder(std::string key, std::string group, IContentHighlightController& controller)
        : _key(std::move(key)), _group(std::move(group)), _controller(&controller) {}
    HighlightGroupHolder(const HighlightGroupHolder&) = delete;
    HighlightGroupHolder& operator=(const HighlightGroupHolder&) = delete;
    HighlightGroupHolder(HighlightGroupHolder&& other) noexcept
        : _key(std::move(other._key)), _group(std::move(other._group)),
          _controller(std::exchange(other._controller, nullptr)) {}
    HighlightGroupHolder& operator=(HighlightGroupHolder&&) = delete;

    /// Does nothing the second time.
    void Release();
    bool IsHeld() const { return _controller != nullptr; }

private:
    std::string _key;
    std::string _group;
    IContentHighlightController* _controller;
};

/// Where the player guidance says what to point at. The typed halves are followed by the lobby's states and screens,
/// the keyed half by `ContentHighlight` components. Nothing here touches a screen.
class IContentHighlightController {
public:
    virtual ~IContentHighlightController() = default;

    virtual NotifierProperty<Maybe<LobbyMenuTab>>& MenuTab() = 0;
    virtual NotifierProperty<Maybe<QuestTab>>& QuestTab() = 0;
    /// The character id whose slot is meant.
    virtual NotifierProperty<Maybe<std::string>>& DropTeamSlot() = 0;
    /// An empty slot, by faction and slot number.
    virtual NotifierProperty<Maybe<std::pair<Model::Faction, int>>>& DropTeamEmptySlot() = 0;
    virtual NotifierProperty<Maybe<Model::WeaponWeight>>& WeaponWeight() = 0;
    virtual NotifierProperty<Maybe<std::string>>& WeaponSlotForId() = 0;
    virtual NotifierProperty<Maybe<int>>& WeaponSlotForSlotId() = 0;
    virtual NotifierProperty<Maybe<std::string>>& EquipButtonFor() = 0;
    virtual NotifierProperty<Maybe<std::string>>& UpgradeButtonForItem() = 0;
    virtual NotifierProperty<bool>& GoToBattleAttention() = 0;
    /// Limits the battle button's highlight to this faction; none means any.
    virtual NotifierProperty<Maybe<Model::Faction>>& GoToBattleAttentionSelectedFaction() = 0;
    virtual NotifierProperty<bool>& SquadsAttention() = 0;
    virtual NotifierProperty<Maybe<std::string>>& NewQuest() = 0;
    virtual NotifierProperty<Maybe<std::string>>& ClaimQuest() = 0;
    virtual NotifierProperty<Maybe<std::string>>& CompletedQuest() = 0;
    virtual NotifierProperty<Maybe<Client::ArmoryTab>>& ArmoryTab() = 0;
    virtual NotifierProperty<Maybe<std::string>>& ArmoryBuyForItem() = 0;
    virtual NotifierProperty<bool>& UpgradeLevel() = 0;
    virtual NotifierProperty<Maybe<Model::Faction>>& SelectedFaction() = 0;
    /// An item id and a level.
    virtual NotifierProperty<Maybe<std::pair<std::string, int>>>& PerksHighlight() = 0;

    virtual bool HasHighlightFor(const std::string& key) const = 0;
    virtual bool IsHighlighted(const std::string& key, const HighlightRequiredValue& required) const = 0;
    virtual void Highlight(const std::string& key, const std::string& value) = 0;
    virtual void ResetHighlight(const std::string& key) = 0;
    virtual void ResetAllHighlights() = 0;

    virtual bool IsGroupFree(const std::string& groupName, const std::string& key) const = 0;
    /// Throws when the group of this key is taken.
    virtual HighlightGroupHolder TakeGroup(const std::string& groupName, const std::string& key) = 0;
    virtual void ReleaseGroup(const std::string& groupName, const std::string& key) = 0;

    virtual std::shared_ptr<HighlightListener> AddListener(const std::string& key, Action<> onHighlighted,
                                                           Action<> onHighlightReset) = 0;
    /// One action for both changes.
    std::shared_ptr<HighlightListener> AddListener(const std::string& key, const Action<>& onHighlightedChanged) {
        return AddListener(key, onHighlightedChanged, onHighlightedChanged);
    }
    virtual void RemoveListener(const std::string& key, const HighlightListener& listener) = 0;
};

class ContentHighlightController final : public IContentHighlightController {
public:
    NotifierProperty<Maybe<LobbyMenuTab>>& MenuTab() override { return _menuTab; }
    NotifierProperty<Maybe<Client::QuestTab>>& QuestTab() override { return _questTab; }
    NotifierProperty<Maybe<std::string>>& DropTeamSlot() override { return _dropTeamSlot; }
    NotifierProperty<Maybe<std::pair<Model::Faction, int>>>& DropTeamEmptySlot() override { return _dropTeamEmptySlot; }
    NotifierProperty<Maybe<Model::WeaponWeight>>& WeaponWeight() override { return _weaponWeight; }
    NotifierProperty<Maybe<std::string>>& WeaponSlotForId() override { return _weaponSlotForId; }
    NotifierProperty<Maybe<int>>& WeaponSlotForSlotId() override { return _weaponSlotForSlotId; }
    NotifierProperty<Maybe<std::string>>& EquipButtonFor() override { return _equipButtonFor; }
    NotifierProperty<Maybe<std::string>>& UpgradeButtonForItem() override { return _upgradeButtonForItem; }
    NotifierProperty<bool>& GoToBattleAttention() override { return _goToBattleAttention; }
    NotifierProperty<Maybe<Model::Faction>>& GoToBattleAttentionSelectedFaction() override {
        return _goToBattleAttentionSelectedFaction;
    }
    NotifierProperty<bool>& SquadsAttention() override { return _squadsAttention; }
    NotifierProperty<Maybe<std::string>>& NewQuest() override { return _newQuest; }
    NotifierProperty<Maybe<std::string>>& ClaimQuest() override { return _claimQuest; }
    NotifierProperty<Maybe<std::string>>& CompletedQuest() override { return _completedQuest; }
    NotifierProperty<Maybe<Client::ArmoryTab>>& ArmoryTab() override { return _armoryTab; }
    NotifierProperty<Maybe<std::string>>& ArmoryBuyForItem() override { return _armoryBuyForItem; }
    NotifierProperty<bool>& UpgradeLevel() override { return _upgradeLevel; }
    NotifierProperty<Maybe<Model::Faction>>& SelectedFaction() override { return _selectedFaction; }
    NotifierProperty<Maybe<std::pair<std::string, int>>>& PerksHighlight() override { return _perksHighlight; }

    bool HasHighlightFor(const std::string& key) const override;
    bool IsHighlighted(const std::string& key, const HighlightRequiredValue& required) const override;
    void Highlight(const std::string& key, const std::string& value) override;
    void ResetHighlight(const std::string& key) override;
    void ResetAllHighlights() override;

    bool IsGroupFree(const std::string& groupName, const std::string& key) const override;
    HighlightGroupHolder TakeGroup(const std::string& groupName, const std::string& key) override;
    void ReleaseGroup(const std::string& groupName, const std::string& key) override;

    std::shared_ptr<HighlightListener> AddListener(const std::string& key, Action<> onHighlighted,
                                                   Action<> onHighlightReset) override;
    using IContentHighlightController::AddListener;
    void RemoveListener(const std::string& key, const HighlightListener& listener) override;

private:
    using Listeners = std::vector<std::shared_ptr<HighlightListener>>;

    /// Keys compare without regard to case; the first spelling is kept.
    static std::string Fold(const std::string& key);
    /// Over a copy, so that a listener may unsubscribe.
    Listeners ListenersOf(const std::string& key) const;

    NotifierProperty<Maybe<LobbyMenuTab>> _menuTab;
    NotifierProperty<Maybe<Client::QuestTab>> _questTab;
    NotifierProperty<Maybe<std::string>> _dropTeamSlot;
    NotifierProperty<Maybe<std::pair<Model::Faction, int>>> _dropTeamEmptySlot;
    NotifierProperty<Maybe<Model::WeaponWeight>> _weaponWeight;
    NotifierProperty<Maybe<std::string>> _weaponSlotForId;
    NotifierProperty<Maybe<int>> _weaponSlotForSlotId;
    NotifierProperty<Maybe<std::string>> _equipButtonFor;
    NotifierProperty<Maybe<std::string>> _upgradeButtonForItem;
    NotifierProperty<bool> _goToBattleAttention{false};
    NotifierProperty<Maybe<Model::Faction>> _goToBattleAttentionSelectedFaction;
    NotifierProperty<bool> _squadsAttention{false};
    NotifierProperty<Maybe<std::string>> _newQuest;
    NotifierProperty<Maybe<std::string>> _claimQuest;
    NotifierProperty<Maybe<std::string>> _completedQuest;
    NotifierProperty<Maybe<Client::ArmoryTab>> _armoryTab;
    NotifierProperty<Maybe<std::string>> _armoryBuyForItem;
    NotifierProperty<bool> _upgradeLevel{false};
    NotifierProperty<Maybe<Model::Faction>> _selectedFaction;
    NotifierProperty<Maybe<std::pair<std::string, int>>> _perksHighlight;

    /// By folded key: the value.
    OrderedMap<std::string, std::string> _highlights;
    /// By folded key; a list stays once made.
    OrderedMap<std::string, Listeners> _listeners;
    /// "key/group", compared exactly.
    std::set<std::string> _takenGroups;
};

namespace TabHighlightHelper {

/// Whether the menu lights this tab while the guidance names that one: the main screen stands for the quests, the
/// hangar for both armory tabs.
bool IsHighlighted(const LobbyMenuTab& tab, const Maybe<LobbyMenuTab>& highlightedTab);

} // namespace TabHighlightHelper

} // namespace Qel::Lumo::Client
