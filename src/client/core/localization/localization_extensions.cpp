/*
 * Builds the localization keys for maps, weapons, quests, dates and other things of the game, and
 * looks them up through the manager passed in. Simple lookups join a fixed prefix or suffix to an
 * id. Timers, dates and division names work out their parts first. Texts that arrive as data go
 * through `GetLocalizableText`, which has a second path for arguments that do not fit. Apart from
 * the logger and a constant table nothing is shared, so the functions need no order of calls.
 */
#include "client/core/localization/localization_extensions.h"

#include "meta_model/config/meta_setup.h"
#include "meta_model/liveops/events.h"
#include "meta_model/liveops/leagues_config.h"
#include "meta_model/liveops/quests/player_quest.h"
#include "shared/foundation/log.h"
#include "shared/foundation/string_extensions.h"

namespace Qel::Lumo::Client::LocalizationExtensions {
namespace {

const Logger Log("LocalizationExtensions");

// Indexed by rank minus one, so it serves ranks 1 to 10.
constexpr std::array RomeNumbers{"I", "II", "III", "IV", "V", "VI", "VII", "VIII", "IX", "X"};

} // namespace

std::string GetMapName(const ILocalizationManager& texts, std::string_view mapName) {
    return texts.GetTranslate(Format("map_{0}", mapName));
}

std::string GetGameModeName(const ILocalizationManager& texts, Model::GameMode mode) {
    return texts.GetTranslate("mode_" + mode.Code());
}

std::string GetFactionName(const ILocalizationManager& texts, Model::Faction faction) {
    return texts.GetTranslate("faction_" + faction.Name());
}

std::string GetFactionName(const ILocalizationManager& texts, FactionType faction) {
    // Converted first, so that both overloads end at the same key.
    return GetFactionName(texts, FactionUtils::ToFaction(faction));
}

std::string GetFactionShortDescription(const ILocalizationManager& texts, Model::Faction faction) {
    return texts.GetTranslate("faction_" + faction.Name() + "_short_description");
}

std::string GetCharacterName(const ILocalizationManager& texts, std::string_view characterId) {
    return texts.GetTranslate(Format("character_name_{0}", characterId));
}

std::string GetWeaponName(const ILocalizationManager& texts, std::string_view weaponId) {
    return texts.GetTranslate(Format("weapon_name_{0}", weaponId));
}

std::string GetWeaponClass(const ILocalizationManager& texts, WeaponClass weaponClass) {
    // A missing text shows as its key, so looking up `None` could put a raw key on the screen.
    return weaponClass == WeaponClass::None ? std::string()
                                            : texts.GetTranslate(Format("weapon_class_{0}", weaponClass));
}

std::string GetCharacterGamePlayTypeTranslate(const ILocalizationManager& texts, GameplayType type) {
    return texts.GetTranslate(Format("gameplay_type_{0}", type));
}

std::string GetAbilityType(const ILocalizationManager& texts, AbilityType type) {
    switch (type) {
    case AbilityType::Active:
        return texts.GetTranslate("hangar_character_active_ability_label");
    case AbilityType::Passive:
        return texts.GetTranslate("hangar_character_passive_ability_label");
    }
    // Reached only by a value that is no enumerator, such as a number cast to the type.
    throw ArgumentOutOfRangeException("type");
}

std::string GetCurrencyName(const ILocalizationManager& texts, const Engine::Currency& currency) {
    return texts.GetTranslate("currency_" + currency.Name());
}

std::string GetNotEnoughCurrencyText(const ILocalizationManager& texts, const Engine::Currency& currency) {
    // The currency's own name is translated first and then passed as the argument of the sentence.
    return texts.GetTranslate("item_to_purchase_pop_up_not_enough_currency", GetCurrencyName(texts, currency));
}

std::string GetTokenName(const ILocalizationManager& texts, const Engine::Currency& currency) {
    // A second key for the same currency: one named "gold" has "currency_gold" in
    // `GetCurrencyName` and "gold_name" here.
    return texts.GetTranslate(currency.Name() + "_name");
}

std::string GetLootBoxName(const ILocalizationManager& texts, std::string_view slotId) {
    return texts.GetTranslate(Format("loot_box_{0}_name", slotId));
}

std::string GetSubscriptionName(const ILocalizationManager& texts, std::string_view subscriptionId) {
    return texts.GetTranslate(Format("{0}_name", subscriptionId));
}

std::string GetCalendarNameKey(std::string_view calendarId) {
    // Returns the key, not the text, so the caller has to translate it.
    return Format("calendar_name_{0}", calendarId);
}

std::string GetQuestGroupName(const ILocalizationManager& texts, Model::QuestType questType) {
    switch (questType) {
    case Model::QuestType::Unique:
        return texts.GetTranslate("quests_window_main_tab");
    case Model::QuestType::Daily:
        return texts.GetTranslate("quests_window_daily_tab");
    case Model::QuestType::Weekly:
        return texts.GetTranslate("quests_window_weekly_tab");
    }
    throw ArgumentOutOfRangeException("questType");
}

std::string GetQuestDescription(const ILocalizationManager& texts, const Model::PlayerQuest& quest) {
    return GetLocalizableText(texts, quest.Description().Text);
}

std::string GetDivisionName(const ILocalizationManager& texts, const Model::LeaguesDivision& division) {
    // The fallback runs only if the division's key has no text. League "gold" with rank 3 takes
    // index 2, "III", and gives "GOLD III".
    return texts.TryTranslate(division.LocalizationKeyForName).GetOrElse([&division] {
        return Text::ToUpper(division.LeagueId.Value + " " + At(RomeNumbers, division.DivisionRank - 1));
    });
}

std::string GetTimerText(const ILocalizationManager& texts, TimeSpan timespan, bool useLongFormat) {
    // Rounds up, so 1 day and 1 hour shows as 2 days and a countdown does not show less time than
    // is left.
    const auto in = [&](const char* longKey, const char* shortKey, double total) {
        return texts.GetTranslate(useLongFormat ? longKey : shortKey, CeilToInt(total));
    };
    // Units are tested from the largest down, and the unit is chosen before rounding: 59 minutes
    // 30 seconds shows as 60 minutes, not as 1 hour.
    if (timespan.Days() >= 1) {
        return in("timer_days", "timer_d", timespan.TotalDays());
    }
    if (timespan.Hours() >= 1) {
        return in("timer_hours", "timer_h", timespan.TotalHours());
    }
    if (timespan.Minutes() >= 1) {
        return in("timer_minutes", "timer_m", timespan.TotalMinutes());
    }
    // A span of zero ends up here and shows 0 seconds.
    return in("timer_seconds", "timer_s", timespan.TotalSeconds());
}

std::string LocalizeDateWithoutTimeZone(const ILocalizationManager& texts, DateTime date) {
    // Each language orders month, day and year its own way; a table without the pattern writes them as English does.
    const std::string pattern = texts.TryTranslate("date_parts_format").GetOrElse(std::string("{0} {1}, {2}"));
    // The argument order is fixed as month, day, year, and the pattern rearranges it. For March 3,
    // 2030 the month comes from "month_3", and a pattern "{1}. {0} {2}" gives "3. März 2030".
    return Format(pattern, texts.GetTranslate(Format("month_{0}", date.Month())), date.Day(), date.Year());
}

std::string LocalizeDate(const ILocalizationManager& texts, DateTime date) {
    return texts.GetTranslate("date_format", LocalizeDateWithoutTimeZone(texts, date));
}

std::string LocalizeDatePeriod(const ILocalizationManager& texts, DateTime from, DateTime to) {
    return texts.GetTranslate("date_period_format", LocalizeDateWithoutTimeZone(texts, from),
                              LocalizeDateWithoutTimeZone(texts, to));
}

std::string GetEventPeriod(const ILocalizationManager& texts, const Model::EventDescription& event) {
    return LocalizeDatePeriod(texts, event.StartDate, event.EndDate);
}

std::string GetLocalizableText(const ILocalizationManager& texts, const Model::LocalizableText& text) {
    std::vector<std::string> args;
    for (const std::string& arg : text.LocArgs) {
        // `TryTranslate` keeps a plain argument exactly as given, where `GetTranslate` would trim
        // it and turn an empty one into "null".
        args.push_back(texts.TryTranslate(arg).GetOrElse(arg));
    }
    // The vector overload of `GetTranslate` turns a formatting failure into `ArgumentException`,
    // the one type caught here.
    try {
        // `as_const` makes the call match the overload that takes a vector, where each element is
        // an argument of its own.
        return texts.GetTranslate(text.LocKey, std::as_const(args));
    } catch (const ArgumentException&) {
        // Logs the raw arguments, while the retry below uses the translated ones.
        Log.Error(std::current_exception(), "Can't properly format LocalizableText. Key: {0}, Args: {1}", text.LocKey,
                  Join(",", text.LocArgs));
        return FormatExistingParams(texts, text.LocKey, args);
    }
}

std::string FormatExistingParams(const ILocalizationManager& texts, std::string_view key,
                                 const std::vector<std::string>& args) {
    // `GetTranslate` without arguments leaves the placeholders in the text for `SafeFormat` to
    // fill.
    return SafeFormat(texts.GetTranslate(key), args);
}

} // namespace Qel::Lumo::Client::LocalizationExtensions
