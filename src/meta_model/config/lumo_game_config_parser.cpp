/*
 * Compiles raw tables into one configuration by running a fixed chain of stages over shared
 * fields. Parsing stages fill the fields with typed results, later ones check scripts, deferred
 * validators, skus and subscriptions against them, and Assemble turns everything back into
 * blueprints. Errors go into one list that the caller owns, and the chain stops after the first
 * stage that leaves any there. Raw blueprints whose ids are not marked as spent are carried over
 * as they are.
 */
#include "meta_model/config/lumo_game_config_parser.h"

#include "meta_model/config/collections.h"
#include "meta_model/config/deferred_validation.h"
#include "meta_model/config/lumo_game_config.h"
#include "meta_model/config/validation_helpers.h"
#include "meta_model/economy/rewards_config.h"
#include "meta_model/economy/sequences.h"
#include "meta_model/economy/shops/loot_box_config.h"
#include "meta_model/economy/shops/offers_config.h"
#include "meta_model/economy/shops/subscriptions_config.h"
#include "meta_model/items/descriptions_parser.h"
#include "meta_model/liveops/progression_config.h"
#include "meta_model/liveops/quests/quests_config.h"
#include "meta_model/liveops/quests/script_validation.h"
#include "meta_model/liveops/weekly_calendar_config.h"

namespace Qel::Lumo::Meta::Model {
namespace {

/// One run of the compiler. Each stage needs the results of those before it.
class Compilation {
public:
    // Keeps references, so all three arguments must outlive the run. `errors` must come in empty,
    // or the run would end after its first stage.
    Compilation(const GameConfig& source, IScriptEngine& scriptEngine, Errors& errors)
        : _source(source), _scriptEngine(scriptEngine), _errors(errors) {}

    /// None when a stage has added errors.
    Maybe<GameConfig> Run() {
        using Self = Compilation;
        // The order matters, since stages read fields that earlier ones fill. Errors are looked at
        // between stages and not inside them, so a stage reports everything it finds, while a
        // later one never works on the results of a failed one.
        for (const auto stage :
             {&Self::ParseItems, &Self::ParseProgress, &Self::ParseShops, &Self::CheckQuestScripts,
              &Self::CheckOfferScripts, &Self::RunDeferredValidation, &Self::ParsePredefinedDropTeams,
              &Self::CheckSkuUniqueness, &Self::CheckSubscriptions}) {
            (this->*stage)();
            if (!_errors.empty()) {
                return {};
            }
        }
        return Assemble();
    }

private:
    // Moves the errors to the shared list and goes on with a default value, so that one bad table
    // doesn't hide the errors of the next.
    template <class T>
    T Take(Parsed<T> parsed) {
        return ValidationHelpers::StripErrorsOrDefault(std::move(parsed), _errors);
    }

    // The fold runs the parsers from left to right. Their blueprints gather in `_singles`, which
    // Assemble adds to the output.
    template <class... TSettings>
    void ParseSettings() {
        (CollectionCompanion::CopyTo(Take(TSettings::Parse(_source)), _singles), ...);
    }

    // Parsers that are given `_deferred` can leave checks there for when later tables are known.
    // Subscriptions and events are read in this stage because rewards, quests, offers and
    // calendars need them.
    void ParseItems() {
        _characters = Take(CharacterDescriptionsParser::Parse(_source, _deferred));
        _weapons = Take(WeaponDescriptionParser::Build(_source, _deferred));
        _factionAbilities = Take(FactionAbilityDescriptionsParser::Parse(_source));
        _maps = Take(MapsParser::Parse(_source));
        _gameModes = Take(GameModeDescription::FromRawConfig(_source, _deferred));
        _subscriptions = Take(SubscriptionsCollectionParser::Parse(_source));
        _events = Take(EventsParser::Parse(_source));
    }

    void ParseProgress() {
        _subscriptionsShop = Take(SubscriptionsShopParser::Parse(_source, _subscriptions));
        // Must precede progression, quests, leagues and the currency shop below, and the shops of
        // the next stage, all of which are parsed against the rewards.
        _rewards = Take(RewardsIntermediateConfig::From(_source, _subscriptions));
        _progression = Take(AccountProgressionConfig::ExtractFromRawConfig(_source, _rewards, _deferred));
        _quests = Take(QuestsConfigFromRaw::Parse(_source, _rewards, _events));
        _leaguesBlueprint = Take(LeaguesConfigParser::Parse(_source, _rewards));
        // The ladder is kept in two forms: the blueprint goes to the output, while the typed one
        // supplies division ids and the script vocabulary.
        _leagues = _leaguesBlueprint.Map(LeaguesConfigDto::From);
        _dropTeams = Take(DropTeamsConfigFromRaw::Parse(_source, _deferred));
        _abilities = Take(AbilitiesConfigParserModule::ParseAbilities({_source, _weapons, _spent}));
        // Without a ladder the boss parser gets an absent value, not an empty list.
        const auto divisionIds = _leagues.Map([](const LeaguesConfigDto& ladder) {
            return Mapped(ladder.Divisions, &LeaguesConfigDto::Division::DivisionId);
        });
        _boss = Take(VezavidBossConfigParser::Parse(_source, divisionIds, _spent));
        CollectionCompanion::CopyTo(
            ValidationHelpers::StripErrors(CurrencyShopParser::Parse(_source, _rewards, _spent), _errors), _singles);
        ParseSettings<MatchmakingSettings, TypedCommonSettings, BotsGameSettings, BeaconRushScoreSettings,
                      TeamDeathMatchScoreSettings, FreeForAllScoreSettings, RateUsSettings>();
    }

    void ParseShops() {
        _offers = Take(OffersParser::Parse(_source, _rewards, _events));
        _calendars = Take(WeeklyCalendarConfig::Parse(_source, _rewards, _events));
        _lootBoxShop = Take(LootBoxShopConfig::RawToModel(_source, _rewards));
        // The values of these two calls are dropped; they are made for the errors they add.
        Take(TutorialSettings::Parse(_source, _characters, _weapons));
        Take(CommonSettings::CreateWithValidation(_source, TdmConfigExtensions::TdmTransformers()));
    }

    // Draws on all three parsing stages, so scripts can't be checked before ParseShops is done.
    ScriptVocabulary Vocabulary() const {
        return {_quests.Quests, _offers, _weapons, _characters, _lootBoxShop, _leagues};
    }
    // Assigning instead of appending loses nothing here or in the next two stages, because Run
    // enters a stage only while the list is empty.
    void CheckQuestScripts() { _errors = QuestScriptsValidation::Validate(Vocabulary(), _scriptEngine); }
    void CheckOfferScripts() { _errors = OfferScriptValidation::Validate(Vocabulary(), _scriptEngine); }
    // Validators get the rewards by a reference they can change, so this has to happen before
    // Assemble turns the rewards into blueprints.
    void RunDeferredValidation() { _errors = _deferred.Execute({_rewards, _progression, _weapons}); }
    void ParsePredefinedDropTeams() {
        _predefinedDropTeams = Take(PredefinedDropTeamsParser::Parse(_source, _characters, _weapons, _spent));
    }

    void CheckSkuUniqueness() {
        // Case is ignored: after "Gold", a product with "gold" is reported. The first holder of a
        // sku goes unmentioned, so three equal skus give two errors.
        OrderedSet<std::string, Text::IgnoreCase, Text::IgnoreCase> seen;
        for (const auto& product : _subscriptionsShop.Entries) {
            if (!seen.insert(product.Sku).second) {
                _errors.push_back({"", "", "Sku already in use: " + product.Sku});
            }
        }
    }

    /// The calendars that subscriptions open, and those that name a tier, must be the same.
    void CheckSubscriptions() {
        const auto sourceOf = [](const WeeklyCalendarDescription& calendar) {
            return "WeeklyCalendar[id=" + calendar.Id + "]";
        };
        // Filled by the pass over subscriptions and read by the pass over calendars, which
        // therefore has to come second.
        std::set<std::string> opened;
        for (const auto& subscription : _subscriptions.Entries) {
            for (const auto& anyBonus : subscription.Bonuses) {
                const auto* bonus = std::get_if<AdditionalWeeklyCalendarBonus>(&anyBonus);
                if (!bonus) {
                    // Other kinds of bonus open no calendar.
                    continue;
                }
                // Noted before the lookup, even for a calendar that doesn't exist; the second pass
                // only asks about existing ones.
                opened.insert(bonus->CalendarId);
                const auto* calendar =
                    FindSingle(_calendars, [bonus](const auto& each) { return each.Id == bonus->CalendarId; });
                if (!calendar) {
                    _errors.push_back({"Subscription[id=" + subscription.Id + "]",
                                       "Bonus WeeklyCalendar[id=" + bonus->CalendarId + "]",
                                       "Config for bonus calendar not found"});
                } else if (!calendar->SubscriptionTier) {
                    _errors.push_back(
                        {sourceOf(*calendar), "SubscriptionTier", "Value required for subscription calendars"});
                }
            }
        }
        // The opposite direction: a calendar "a" with a tier passes only if some bonus names "a".
        // A calendar with no tier needs no subscription.
        for (const auto& calendar : _calendars) {
            if (calendar.SubscriptionTier && !opened.contains(calendar.Id)) {
                _errors.push_back({sourceOf(calendar), Format("SubscriptionTier[{0}]", *calendar.SubscriptionTier),
                                   "Subscription for that calendar not found"});
            }
        }
    }

    /// The compiled blueprints, then the raw ones that nothing has consumed or replaced.
    GameConfig Assemble() {
        Blueprints compiled = _factionAbilities;
        CollectionCompanion::CopyTo(_predefinedDropTeams, compiled);
        // Noting the id makes a compiled blueprint replace the raw one of the same id instead of
        // standing beside it.
        const auto add = [&](const auto& blueprints) {
            for (const Blueprint& blueprint : blueprints) {
                compiled.push_back(blueprint);
                _spent.insert(blueprint.Id());
            }
        };
        add(AccountProgressionConfig::ConvertToIntermediateConfig(_progression));
        add(GameModeDescription::ToIntermediateConfig(_gameModes));
        add(_characters);
        add(_weapons);
        add(_maps);
        add(_rewards.GetBlueprints());
        // An absent ladder counts as an empty list and adds nothing.
        add(_leaguesBlueprint);
        add(QuestsConfigToIntermediate::Transform(_quests));
        add(DropTeamsConfigToIntermediate::Transform(_dropTeams));
        add(_abilities);
        add(_boss);
        add(WeeklyCalendarConfig::Serialize(_calendars));
        add(SubscriptionsShopSerializer::Serialize(_subscriptionsShop));
        add(OffersSerializer::Serialize(_offers));
        add(EventsSerializer::Serialize(_events));
        add(_singles);
        add(LootBoxShopConfig::ModelToInternal(_lootBoxShop));
        add(SubscriptionsCollectionSerializer::Serialize(_subscriptions));

        // Raw subscriptions are left out by their tag, whatever ids their serialized form has.
        // This and the next step must come before the copy below, which is the last reader of
        // `_spent`.
        CollectionCompanion::CopyTo(
            Mapped(_source.Blueprints.FindByTag(SubscriptionsCollectionParser::BlueprintTag), &Blueprint::Id), _spent);
        CollectionCompanion::CopyTo(_rewards.AllIds(), _spent);
        // With raw ids a, b and c and only b spent, a and c follow the compiled blueprints
        // unchanged.
        std::ranges::copy_if(_source.Blueprints, std::back_inserter(compiled),
                             [this](const Blueprint& raw) { return !_spent.contains(raw.Id()); });
        return {BlueprintsCollection(std::move(compiled))};
    }

    const GameConfig& _source;
    IScriptEngine& _scriptEngine;
    Errors& _errors;
    // Ids of raw blueprints that must not reach the output as they stand. Some parsers receive the
    // set, and Assemble completes it.
    SpentBlueprintIds _spent;
    DeferredValidation _deferred;

    Blueprints _characters;
    Blueprints _weapons;
    Blueprints _factionAbilities;
    Blueprints _maps;
    Blueprints _abilities;
    Blueprints _boss;
    Blueprints _predefinedDropTeams;
    /// The currency shop and the typed settings.
    Blueprints _singles;
    GameModeDescription::ByMode _gameModes;
    SubscriptionsCollection _subscriptions;
    SubscriptionsShop _subscriptionsShop;
    EventDescriptions _events;
    RewardsIntermediateConfig _rewards;
    AccountProgressionDescription _progression;
    QuestsConfig _quests;
    Maybe<Blueprint> _leaguesBlueprint;
    Maybe<LeaguesConfigDto> _leagues;
    DropTeamsConfig _dropTeams;
    OfferDescriptions _offers;
    std::vector<WeeklyCalendarDescription> _calendars;
    LootBoxShopDescription _lootBoxShop;
};

} // namespace

Parsed<GameConfigWithParts> LumoGameConfigParser::CreateGameConfig(IScriptEngine& scriptEngine,
                                                                   const GameConfigSources& gameConfigParts) {
    // Declared outside the try block, so errors found before an exception survive and the
    // exception is listed after them.
    Errors errors;
    try {
        const GameConfig source =
            GameConfig::FromParts(Mapped(gameConfigParts, &ModelDataSource<GameConfigPart>::Model));
        if (const auto compiled = Compilation(source, scriptEngine, errors).Run()) {
            return GameConfigWithParts{*compiled, gameConfigParts};
        }
    } catch (const std::exception&) {
        errors.push_back({"GameConfig", "Parser", DescribeException(std::current_exception())});
    }
    // The list can't be empty here: Run gives none only after a stage has left errors, and the
    // handler adds one of its own.
    return errors;
}

} // namespace Qel::Lumo::Meta::Model
