#pragma once

#include <string>

#include "meta_engine/server/scripts.h"
#include "meta_model/namespaces.h"

namespace Qel::Lumo::Meta::Model {

/// What the conditions of quests and offers may ask about a player.
class IQuestLifecycleContext : public IScriptContext {
public:
    /// Levels as the player sees them, from 1.
    virtual int AccountLevel() = 0;
    virtual int FactionLevel(const std::string& factionName) = 0;
    virtual bool IsQuestCompleted(const std::string& questId) = 0;
    /// Some quest with the tag is granted, and every granted one is completed.
    virtual bool IsGrantedQuestCompleted(const std::string& tag) = 0;
    /// Only a price, if anything, still locks it.
    virtual bool IsContentUnlocked(const std::string& contentBlueprintId) = 0;
    virtual bool HasContent(const std::string& contentBlueprintId) = 0;
    virtual bool IsFactionUnlocked(const std::string& factionName) = 0;
    /// It has run out, or all of it was bought.
    virtual bool IsOfferCompleted(const std::string& offerId) = 0;
    virtual bool HadSubscription() = 0;
    virtual double DaysSincePlayerCreated() = 0;

    void Expose(IScriptBindings& bindings) final;
};

/// What a quest's counter may ask about the operation that has just run. An absent filter matches everything.
class IQuestCounterContext : public IScriptContext {
public:
    using Filter = Maybe<std::string>;

    virtual bool WeaponBought(const Filter& weapon, const Filter& faction) = 0;
    virtual bool WeaponUpgraded(const Filter& weapon, const Filter& faction) = 0;
    virtual bool WeaponEquipped() = 0;
    virtual bool CharacterBought(const Filter& character, const Filter& faction) = 0;
    virtual bool CharacterUpgraded(const Filter& character, const Filter& faction) = 0;
    virtual bool CharacterEquipped() = 0;
    virtual int LootBoxBought(const Filter& slotId) = 0;
    /// The player is in that league or a higher one.
    virtual bool LeagueReached(const std::string& league) = 0;
    virtual bool GamePlayed() = 0;
    virtual bool GameWon() = 0;
    virtual bool PlayedFaction(const std::string& faction) = 0;
    virtual bool GameFinished() = 0;
    virtual bool GameEarlyResults() = 0;
    virtual bool GameFinishedWithEarlyResults() = 0;
    virtual int Kills(const Filter& character, const Filter& weapon, const Filter& ability) = 0;
    virtual int Damage(const Filter& character, const Filter& weapon, const Filter& ability) = 0;
    virtual int KillAssists(const Filter& character) = 0;
    virtual int CapturedBeacons(const Filter& character) = 0;
    virtual int NeutralizedBeacons(const Filter& character) = 0;
    virtual bool Mvp() = 0;

    void Expose(IScriptBindings& bindings) final;
};

} // namespace Qel::Lumo::Meta::Model
