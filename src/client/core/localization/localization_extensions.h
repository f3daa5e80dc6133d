#pragma once

#include "base/date_time.h"
#include "client/core/localization/localization_manager.h"
#include "meta_engine/model/keys.h"
#include "meta_model/config/game_mode.h"
#include "meta_model/liveops/quests/quest_type.h"
#include "shared/foundation/faction_type.h"
#include "shared/foundation/resource_paths.h"

namespace Qel::Lumo::Meta::Model {
struct EventDescription;
struct LeaguesDivision;
struct LocalizableText;
class PlayerQuest;
} // namespace Qel::Lumo::Meta::Model

namespace Qel::Lumo::Client {

enum class AbilityType : std::int32_t { Active, Passive };
QEL_ENUM_NAMES(AbilityType, Active, Passive);

/// The keys by which screens name the game's things. A missing text shows as its key.
namespace LocalizationExtensions {
std::string GetMapName(const ILocalizationManager& texts, std::string_view mapName);
std::string GetGameModeName(const ILocalizationManager& texts, Model::GameMode mode);
std::string GetFactionName(const ILocalizationManager& texts, Model::Faction faction);
std::string GetFactionName(const ILocalizationManager& texts, FactionType faction);
std::string GetFactionShortDescription(const ILocalizationManager& texts, Model::Faction faction);
std::string GetCharacterName(const ILocalizationManager& texts, std::string_view characterId);
std::string GetWeaponName(const ILocalizationManager& texts, std::string_view weaponId);
/// Empty for `None`.
std::string GetWeaponClass(const ILocalizationManager& texts, WeaponClass weaponClass);
std::string GetCharacterGamePlayTypeTranslate(const ILocalizationManager& texts, GameplayType type);
std::string GetAbilityType(const ILocalizationManager& texts, AbilityType type);

std::string GetCurrencyName(const ILocalizationManager& texts, const Engine::Currency& currency);
std::string GetNotEnoughCurrencyText(const ILocalizationManager& texts, const Engine::Currency& currency);
std::string GetTokenName(const ILocalizationManager& texts, const Engine::Currency& currency);
std::string GetLootBoxName(const ILocalizationManager& texts, std::string_view slotId);
std::string GetSubscriptionName(const ILocalizationManager& texts, std::string_view subscriptionId);
std::string GetCalendarNameKey(std::string_view calendarId);

std::string GetQuestGroupName(const ILocalizationManager& texts, Model::QuestType questType);
std::string GetQuestDescription(const ILocalizationManager& texts, const Model::PlayerQuest& quest);
/// Without a text of its own, "GOLD III".
std::string GetDivisionName(const ILocalizationManager& texts, const Model::LeaguesDivision& division);

/// In the largest unit that the span fills, rounded up.
std::string GetTimerText(const ILocalizationManager& texts, TimeSpan timespan, bool useLongFormat = false);
/// Month, day and year in the order of the texts' "date_parts_format": "March 3, 2030", "3. März 2030".
std::string LocalizeDateWithoutTimeZone(const ILocalizationManager& texts, DateTime date);
std::string LocalizeDate(const ILocalizationManager& texts, DateTime date);
std::string LocalizeDatePeriod(const ILocalizationManager& texts, DateTime from, DateTime to);
std::string GetEventPeriod(const ILocalizationManager& texts, const Model::EventDescription& event);

/// Arguments that are keys are translated too. If they do not fit the text, that is logged and the rest is filled in.
std::string GetLocalizableText(const ILocalizationManager& texts, const Model::LocalizableText& text);
std::string FormatExistingParams(const ILocalizationManager& texts, std::string_view key,
                                 const std::vector<std::string>& args);
} // namespace LocalizationExtensions

} // namespace Qel::Lumo::Client
