/*
 * Checks the expressions of quests and offers by running them against contexts that have no player
 * behind them. These contexts give fixed answers and note each name they are asked about that the
 * known config does not contain. Trial makes a new context for each expression, evaluates it, and
 * turns the notes and any failure of the evaluation into errors that carry the owner and the key.
 * Since the answers are fixed, the value of an expression means nothing and is ignored.
 */
#include "meta_model/liveops/quests/script_validation.h"

#include <algorithm>
#include <functional>
#include <string>
#include <string_view>
#include <utility>

#include "meta_model/config/validation_helpers.h"
#include "meta_model/economy/keys.h"
#include "meta_model/economy/shops/offers_config.h"
#include "meta_model/liveops/quests/quest_keys.h"
#include "meta_model/liveops/quests/script_contexts.h"

namespace Qel::Lumo::Meta::Model {

namespace {

using Complaints = std::vector<std::string>;
using Filter = IQuestCounterContext::Filter;

// Compares as BlueprintId, so the equality of that type decides, not that of the text.
bool HasId(const Blueprints& blueprints, const std::string& id) {
    return std::ranges::count(blueprints, BlueprintId(id), &Blueprint::Id) > 0;
}

bool IsFaction(const std::string& name) {
    return Faction::TryGetValueOf(name).HasValue();
}

/// What the two validation contexts share.
class NameChecker {
public:
    // Keeps a reference, so the vocabulary has to outlive the checker.
    explicit NameChecker(const ScriptVocabulary& known) : _known(known) {}

    Complaints Found;

protected:
    /// Always true, which is also the contexts' answer to every question.
    template <class... TArguments>
    bool Expect(bool isSound, std::string_view complaint, const TArguments&... arguments) {
        // Notes the complaint instead of throwing, so that evaluation goes on and one run can
        // report several unknown names.
        if (!isSound) {
            Found.push_back(Format(complaint, arguments...));
        }
        return true;
    }

    const ScriptVocabulary& _known;
};

// Answers for conditions. Levels are 1, the lowest a player can have, the age of the player is 0
// days, and every yes-or-no question gets true.
class QuestLifecycleValidationContext final : public IQuestLifecycleContext, public NameChecker {
public:
    using NameChecker::NameChecker;

    int AccountLevel() override { return 1; }
    bool HadSubscription() override { return true; }
    double DaysSincePlayerCreated() override { return 0; }

    int FactionLevel(const std::string& factionName) override {
        // The result of Expect is dropped because this method has to return a level, not a bool.
        Expect(IsFaction(factionName), "FactionLevel({0}): Unknown faction name: {0}", factionName);
        return 1;
    }

    bool IsQuestCompleted(const std::string& questId) override {
        return Expect(std::ranges::count(_known.Quests, questId, &QuestDescription::Id) > 0,
                      "IsQuestCompleted({0}): quest with such id not found", questId);
    }

    bool IsGrantedQuestCompleted(const std::string& tag) override {
        // The tag is built once, in the capture, and then looked for in the tags of one quest
        // after another.
        const auto carriesIt = [wanted = Tag(tag)](const QuestDescription& quest) {
            return quest.Tags.contains(wanted);
        };
        return Expect(std::ranges::any_of(_known.Quests, carriesIt),
                      "IsGrantedQuestCompleted({0}): quests with such tag not found", tag);
    }

    bool IsContentUnlocked(const std::string& contentBlueprintId) override {
        return ExpectContent("IsContentUnlocked", contentBlueprintId);
    }
    bool HasContent(const std::string& contentBlueprintId) override {
        return ExpectContent("HasContent", contentBlueprintId);
    }

    bool IsFactionUnlocked(const std::string& factionName) override {
        return Expect(IsFaction(factionName), "IsFactionUnlocked({0}): faction with such id not found", factionName);
    }

    bool IsOfferCompleted(const std::string& offerId) override {
        return Expect(std::ranges::count(_known.Offers, offerId, &OfferDescription::Id) > 0,
                      "IsOfferCompleted({0}): offer with such id not found", offerId);
    }

private:
    // An expression gives an id without saying what kind of content it is, so a match among either
    // weapons or characters will do. The operation is passed in so that the message names the call
    // that was made.
    bool ExpectContent(std::string_view operation, const std::string& id) {
        return Expect(HasId(_known.Weapons, id) || HasId(_known.Characters, id),
                      "{0}({1}): content with such id not found", operation, id);
    }
};

// Answers for counters. A filter may be absent, and then there is nothing to check, so the checks
// on filters take the form "no filter, or a known name".
class QuestCounterValidationContext final : public IQuestCounterContext, public NameChecker {
public:
    using NameChecker::NameChecker;

    bool WeaponEquipped() override { return true; }
    bool CharacterEquipped() override { return true; }
    bool GamePlayed() override { return true; }
    bool GameWon() override { return true; }
    bool GameFinished() override { return true; }
    bool GameEarlyResults() override { return true; }
    bool GameFinishedWithEarlyResults() override { return true; }
    bool Mvp() override { return true; }

    bool WeaponBought(const Filter& weapon, const Filter& faction) override {
        return ExpectItemOrFaction("WeaponBought", "weapon", _known.Weapons, weapon, faction);
    }
    bool CharacterBought(const Filter& character, const Filter& faction) override {
        return ExpectItemOrFaction("CharacterBought", "character", _known.Characters, character, faction);
    }
    bool CharacterUpgraded(const Filter& character, const Filter& faction) override {
        return ExpectItemOrFaction("CharacterUpgraded", "character", _known.Characters, character, faction);
    }

    bool WeaponUpgraded(const Filter& weapon, const Filter& faction) override {
        Expect(!weapon || HasId(_known.Weapons, *weapon), "WeaponUpgraded(weapon='{0}'): unknown weapon id",
               weapon.GetOrElse(""));
        return Expect(!faction || IsFaction(*faction), "WeaponUpgraded(faction='{0}'): Unknown faction name: {0}",
                      faction.GetOrElse(""));
    }

    int LootBoxBought(const Filter& slotId) override {
        // Reading *slotId is valid because the check below stops at !slotId when the filter is
        // absent and does not call this.
        const auto isIt = [&slotId](const auto& slot) { return Text::EqualsIgnoreCase(slot.first, *slotId); };
        Expect(!slotId || std::ranges::any_of(_known.LootBoxShop.Slots, isIt),
               "LootBoxBought(slotId='{0}'): unknown slot id in loot box shop", slotId.GetOrElse(""));
        return 1;
    }

    bool LeagueReached(const std::string& league) override {
        const auto isIt = [&league](const auto& division) { return Text::EqualsIgnoreCase(division.LeagueId, league); };
        // With no leagues configured this is the only complaint: the next check passes at
        // !_known.Leagues, which also keeps it from reaching into an absent value.
        Expect(_known.Leagues.HasValue(), "LeagueReached(league='{0}'): leagues are not configured", league);
        return Expect(!_known.Leagues || std::ranges::any_of(_known.Leagues->Divisions, isIt),
                      "LeagueReached(league='{0}'): league not found", league);
    }

    bool PlayedFaction(const std::string& faction) override {
        return Expect(IsFaction(faction), "PlayedFaction({0}): Unknown faction name: {0}", faction);
    }

    int Kills(const Filter& character, const Filter& weapon, const Filter& ability) override {
        return ExpectStatistic("Kills", character, weapon, ability);
    }
    int Damage(const Filter& character, const Filter& weapon, const Filter& ability) override {
        return ExpectStatistic("Damage", character, weapon, ability);
    }
    int KillAssists(const Filter& character) override { return ExpectStatistic("KillAssists", character); }
    int CapturedBeacons(const Filter& character) override { return ExpectStatistic("CapturedBeacons", character); }
    int NeutralizedBeacons(const Filter& character) override {
        return ExpectStatistic("NeutralizedBeacons", character);
    }

private:
    // Item and faction exclude each other, but both may be absent. WeaponBought with an unknown
    // weapon and a known faction gets two complaints, one for giving both and one for the weapon.
    bool ExpectItemOrFaction(std::string_view operation, std::string_view kind, const Blueprints& items,
                             const Filter& item, const Filter& faction) {
        const std::string itemId = item.GetOrElse("");
        const std::string factionName = faction.GetOrElse("");
        Expect(!item || !faction, "{0}({1}='{2}', faction='{3}'): only one parameter must be specified", operation,
               kind, itemId, factionName);
        Expect(!item || HasId(items, itemId), "{0}({1}='{2}'): unknown {1} id", operation, kind, itemId);
        return Expect(!faction || IsFaction(Text::ToLower(factionName)), "{0}(faction='{1}'): unknown faction",
                      operation, factionName);
    }

    // The defaults stand for filters that an operation does not have, so KillAssists has its
    // character checked and nothing else. The result is 1 because statistics are numbers.
    int ExpectStatistic(std::string_view operation, const Filter& character, const Filter& weapon = {},
                        const Filter& ability = {}) {
        // Lists the filters that were given and no others, so the message reads like the call:
        // weapon w and ability a give Kills(weapon='w', ability='a').
        std::vector<std::string> given;
        // The first pair fixes the element type as a name and a Filter, from which the braced ones
        // are built.
        for (const auto& [name, filter] :
             {std::pair("character", character), {"weapon", weapon}, {"ability", ability}}) {
            if (filter) {
                given.push_back(Format("{0}='{1}'", name, *filter));
            }
        }
        const std::string call = Format("{0}({1})", operation, Base::Join(", ", given));
        // An ability counts as known if some character in the vocabulary has it, even when the
        // character filter names another one.
        const auto hasAbility = [&ability](const Blueprint& robot) {
            return ability == robot[Keys::AbilityId].AsString();
        };
        Expect(!character || HasId(_known.Characters, *character), "{0}: unknown character id", call);
        Expect(!weapon || HasId(_known.Weapons, *weapon), "{0}: unknown weapon id", call);
        Expect(!ability || std::ranges::any_of(_known.Characters, hasAbility), "{0}: unknown character ability id",
               call);
        return 1;
    }
};

/// Tries the expressions of one quest or offer.
struct Trial {
    // The members are all references, so a Trial must not outlive what it was made from. Errors
    // are appended straight to the caller's list.
    const ScriptVocabulary& known;
    IScriptEngine& scriptEngine;
    const std::string& ownerId;
    Errors& errors;

    void ValidateLifecycleScript(const ScriptDescriptor& script, const BundleKey& key) const {
        // A new context for each expression keeps its complaints from being reported again under
        // the next key.
        QuestLifecycleValidationContext context(known);
        Run(key, context, [&] { scriptEngine.EvalExpressionAsBool(script, context); });
    }

    void ValidateCounterScript(const ScriptDescriptor& script, const BundleKey& key) const {
        QuestCounterValidationContext context(known);
        Run(key, context, [&] { scriptEngine.EvalExpressionAsInt(script, context); });
    }

    void Run(const BundleKey& key, NameChecker& checker, const std::function<void()>& evaluate) const {
        try {
            evaluate();
        } catch (const std::exception& failure) {
            // Put in front, so the failure is listed before the names noted up to that point,
            // which are still reported.
            checker.Found.insert(checker.Found.begin(), Format("Script execution failed: {0}", failure.what()));
        }
        for (const std::string& complaint : checker.Found) {
            errors.push_back(
                {ValidationHelpers::Source(BlueprintId(ownerId)), ValidationHelpers::Location(key), complaint});
        }
    }
};

} // namespace

// Each quest has its three expressions tried separately, so a std::exception from one does not
// keep the others from being checked. The two conditions run in the lifecycle context and the
// counter source in the counter context.
Errors QuestScriptsValidation::Validate(const ScriptVocabulary& known, IScriptEngine& scriptEngine) {
    Errors errors;
    for (const QuestDescription& quest : known.Quests) {
        const Trial trial{known, scriptEngine, quest.Id, errors};
        trial.ValidateLifecycleScript(quest.GrantCondition, QuestKeys::GrantCondition);
        trial.ValidateLifecycleScript(quest.ActivateCondition, QuestKeys::ActivateCondition);
        trial.ValidateCounterScript(quest.CounterSource, QuestKeys::CounterSource);
    }
    return errors;
}

Errors OfferScriptValidation::Validate(const ScriptVocabulary& known, IScriptEngine& scriptEngine) {
    Errors errors;
    for (const OfferDescription& offer : known.Offers) {
        // An offer may have no condition, and then there is nothing to try.
        if (offer.ActivateCondition) {
            Trial{known, scriptEngine, offer.Id, errors}.ValidateLifecycleScript(*offer.ActivateCondition,
                                                                                 OfferKeys::ActivateCondition);
        }
    }
    return errors;
}

} // namespace Qel::Lumo::Meta::Model
