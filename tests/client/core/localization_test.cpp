/*
 * Checks how texts are looked up, formatted and validated, using small YAML tables in a temporary
 * folder instead of the real ones, except in one test about dates. The fixture writes a default
 * set of tables, a test may overwrite some of them, and Start then builds a manager that reads
 * them, so writes have to come before Start. All managers of one test share the same assets and
 * preferences, which is how a language chosen in one can show up in the next.
 */
#include <gtest/gtest.h>

#include "base/files.h"
#include "client/core/core_content.h"
#include "client/core/localization/content_text_tables.h"
#include "client/core/localization/localization_extensions.h"
#include "meta_model/config/meta_setup.h"
#include "meta_model/liveops/leagues_config.h"
#include "platform/services/preferences.h"
#include "support/log_guard.h"
#include "support/throws.h"

namespace Qel::Lumo::Client {
namespace {

using Testing::ThrownMessage;
using enum SystemLanguage;

// The members depend on their order: assets is installed over the folder's path, so folder and
// world must be declared before it. The constructor body runs once all of them exist.
class Localization : public testing::Test {
protected:
    // The tables differ on purpose. "play" is empty in Ukrainian and written "PLAY" in Russian,
    // "lines" and "score" exist in English alone, and "untranslated" is a key without a text even
    // there. Together they cover each step of the fallback.
    Localization() {
        AddCoreContent(assets.Types());
        Write("Langs", "English: {name: English}\nRussian: {name: Русский, symbols: ёъ}\nUkrainian: {name: Українська, "
                       "symbols: їъ}");
        Write("English", "yes_key: Aye\nplay: Play\nlines: \"a\\nb\"\nscore: '{0} of {1}'\nuntranslated:");
        Write("Russian", "PLAY: Играть\nyes_key: Да");
        Write("Ukrainian", "yes_key: Так\nplay: ''");
    }

    void Write(const std::string& table, std::string_view text) {
        // A second write of the same table replaces the first, and tests rely on this to swap out
        // the constructor's texts.
        Files::WriteAtomically(folder.Path() / "Localization" / (table + ".yaml"), text);
    }

    // The device's language counts when the preferences hold no choice yet. The preferences belong
    // to the fixture, so they outlive the manager returned here.
    std::unique_ptr<ManagerLocalization> Start(SystemLanguage device) {
        auto manager = std::make_unique<ManagerLocalization>(ContentTextTables(assets), preferences, device);
        manager->Initialize();
        return manager;
    }

    Testing::LogGuard log;
    TemporaryFolder folder;
    SceneWorld world;
    Assets& assets = Assets::Install(world, folder.Path(), {});
    Preferences preferences;
};

// With Ukrainian current, " Play " is trimmed and matched without regard to case, found empty in
// Ukrainian and taken from Russian. "lines" comes from English, its line break turned into <br>. A
// key without a text anywhere returns itself, trimmed, and an empty key gives "null".
TEST_F(Localization, AMissingTextFallsBackThroughTheLanguagesToItsKey) {
    const auto texts = Start(Ukrainian);
    const std::pair<const char*, const char*> cases[] = {{"yes_key", "Так"},      {" Play ", "Играть"},
                                                         {"lines", "a<br>b"},     {"untranslated", "untranslated"},
                                                         {" unknown", "unknown"}, {"", "null"}};
    for (const auto& [key, text] : cases) {
        EXPECT_EQ(texts->GetTranslate(key), text);
    }
    // GetTranslate finds a Russian text for a key that differs just in blanks and case, but
    // TryTranslate reports nothing, so the two can't be swapped for each other.
    EXPECT_FALSE(texts->TryTranslate(" play"));
    // The symbols of Ukrainian come first, "їъ", then those Russian adds. Its "ъ" is already
    // there, so "ё" alone is appended.
    EXPECT_EQ(texts->GetUniqLangSymbols(), "їъё");
    // German has no entry in Langs, and no table here translates key_lang, so the bare key comes
    // back.
    EXPECT_EQ(texts->GetTranslateLanguage(German), "key_lang");
}

// The three starts share one set of preferences and each still follows its device, so starting a
// manager does not by itself fix a language for the next. SetCurrentLang does.
TEST_F(Localization, TheStoredLanguageWinsOverTheDevices) {
    EXPECT_EQ(Start(LanguageOfLocale("be_BY.UTF-8"))->CurrentLang(), Russian);
    EXPECT_EQ(Start(LanguageOfLocale("zh_TW"))->CurrentLang(), ChineseSimplified);
    const auto texts = Start(LanguageOfLocale("C"));
    EXPECT_EQ(texts->CurrentLang(), English);

    std::string heard;
    // The handler asks for a text while the change is being announced, so the new language's texts
    // must be in place before the event goes out.
    texts->OnChangeLanguage().AddSubscription([&] { heard = texts->GetTranslate("play"); });
    texts->SetCurrentLang(Russian);
    EXPECT_EQ(heard, "Играть");
    // The device says English, but the preferences still hold the Russian set through the earlier
    // manager.
    EXPECT_EQ(Start(English)->CurrentLang(), Russian);
}

TEST_F(Localization, ArgumentsMustFitThePlaceholders) {
    const auto texts = Start(English);
    EXPECT_EQ(texts->GetTranslate("score", 3, "five"), "3 of five");
    // The text has two placeholders and gets one argument. The message gives the count, 1,
    // directly followed by the index and value of each argument: i:0 param:3.
    EXPECT_EQ(ThrownMessage<ArgumentException>([&] { texts->GetTranslate("score", 3); }),
              "Localize getTranslate exception key:score params:params count: 1i:0 param:3");
}

// The unit is chosen before rounding: 23:30:00 does not fill a day, so it becomes 24h and not 1d,
// and 59.5 minutes become 60m. One second over a day is already 2d, while zero stays 0s.
TEST_F(Localization, TimersRoundUpInTheLargestUnitThatTheyFill) {
    Write("English", "{timer_d: '{0}d', timer_h: '{0}h', timer_m: '{0}m', timer_s: '{0}s', timer_days: '{0} days'}");
    const auto texts = Start(English);
    const std::pair<const char*, const char*> cases[] = {
        {"1.00:00:01", "2d"}, {"23:30:00", "24h"}, {"00:59:30", "60m"}, {"00:00:29.5", "30s"}, {"00:00:00", "0s"}};
    for (const auto& [span, text] : cases) {
        EXPECT_EQ(LocalizationExtensions::GetTimerText(*texts, *TimeSpan::TryParse(span)), text);
    }
    // An exact number of days is not rounded further. The flag selects the timer_days text in
    // place of timer_d.
    EXPECT_EQ(LocalizationExtensions::GetTimerText(*texts, TimeSpan::FromDays(3), true), "3 days");
}

TEST_F(Localization, ThingsAreNamedByTheirKeysOrByAFallback) {
    using namespace LocalizationExtensions;
    Write("English", "{month_2: February, date_period_format: '{0} to {1}', top_division: Champions}");
    const auto texts = Start(English);
    // The table has no text for this key or the next, so the built keys show: the faction's name
    // in lower case, the weapon class's as it is spelled. WeaponClass::None gives an empty text,
    // not a key.
    EXPECT_EQ(GetFactionName(*texts, FactionType::Hermit), "faction_hermit");
    EXPECT_EQ(GetWeaponClass(*texts, WeaponClass::Gun), "weapon_class_Gun");
    EXPECT_EQ(GetWeaponClass(*texts, WeaponClass::None), "");
    EXPECT_EQ(LocalizeDatePeriod(*texts, DateTime(2030, 2, 3), DateTime(2030, 2, 28)),
              "February 3, 2030 to February 28, 2030");

    Model::LeaguesDivision division{.LeagueId = Model::LeaguesLeagueId("gold"),
                                    .DivisionId = Model::LeaguesDivisionId("gold_8"),
                                    .DivisionRank = 8};
    // Without a key of its own, the division is named after its league and number: gold and 8 give
    // "GOLD VIII". Once LocalizationKeyForName is set, the text found under it replaces all of
    // that.
    EXPECT_EQ(GetDivisionName(*texts, division), "GOLD VIII");
    division.LocalizationKeyForName = "top_division";
    EXPECT_EQ(GetDivisionName(*texts, division), "Champions");
}

// A German player reads "3. Februar 2030", not "Februar 3, 2030": the order of a date is the language's.
TEST_F(Localization, DatesAreWrittenInTheOrderOfTheirLanguage) {
    Write("Langs", "English: {name: English}\nGerman: {name: Deutsch}");
    for (const char* table : {"English", "German"}) {
        // These are the real tables of the content folder, so editing their month names or date
        // formats can fail this test. English.yaml was already written by the constructor, hence
        // overwrite_existing.
        std::filesystem::copy_file(Files::ContentFolder() / "Localization" / (std::string(table) + ".yaml"),
                                   folder.Path() / "Localization" / (std::string(table) + ".yaml"),
                                   std::filesystem::copy_options::overwrite_existing);
    }
    const auto texts = Start(English);
    const std::pair<SystemLanguage, const char*> cases[] = {{English, "February 3, 2030 – December 28, 2031"},
                                                            {German, "3. Februar 2030 – 28. Dezember 2031"}};
    for (const auto& [language, period] : cases) {
        texts->SetCurrentLang(language);
        EXPECT_EQ(LocalizationExtensions::LocalizeDatePeriod(*texts, DateTime(2030, 2, 3), DateTime(2031, 12, 28)),
                  period);
    }
}

TEST_F(Localization, AServersTextShowsEvenWhenItsArgumentsDoNotFit) {
    using LocalizationExtensions::GetLocalizableText;
    const auto texts = Start(English);
    // The arguments are themselves looked up as keys: "yes_key" becomes "Aye", while "5" has no
    // text and stays as it is.
    EXPECT_EQ(GetLocalizableText(*texts, {"score", {"yes_key", "5"}}), "Aye of 5");
    // Where GetTranslate throws, this leaves the unfilled placeholder in the text and logs one
    // error, which quotes the argument untranslated.
    EXPECT_EQ(GetLocalizableText(*texts, {"score", {"yes_key"}}), "Aye of {1}");
    EXPECT_EQ(log.TakeErrors("Can't properly format LocalizableText. Key: score, Args: yes_key"), 1);
}

// A key counts as lacking when English has a text for it and the language has none. Ukrainian's
// empty "play" is therefore listed, Russian's "PLAY" matches "play", and "untranslated" is left
// out because English gives it no text either. The keys come in the order of the English table.
TEST_F(Localization, ATranslationLacksTheEnglishKeysItGivesNoText) {
    EXPECT_EQ(KeysWithoutTranslation(assets, Russian), (std::vector<std::string>{"lines", "score"}));
    EXPECT_EQ(KeysWithoutTranslation(assets, Ukrainian), (std::vector<std::string>{"play", "lines", "score"}));
    EXPECT_EQ(KeysWithoutTranslation(assets, English), std::vector<std::string>{});
}

// Keys that differ in case alone are duplicates: the first text wins and the second is logged, and
// Check points to its line. The shortened English table also leaves Russian's yes_key without a
// counterpart.
TEST_F(Localization, FaultyTablesAreReported) {
    Write("English", "play: Play\nPLAY: Again");
    Write("German", "play: Spielen");
    const auto texts = Start(English);
    EXPECT_EQ(texts->GetTranslate("PLAY"), "Play");
    EXPECT_EQ(log.TakeErrors("Localization contains duplicate keys! Key: PLAY"), 1);
    EXPECT_NE(ThrownMessage([&] { assets.Check("Localization/English"); }).find("English.yaml:2"), std::string::npos);
    EXPECT_NE(ThrownMessage([&] { assets.Check("Localization/Russian"); }).find("has no English text"),
              std::string::npos);
    // A German table exists, but Langs does not list the language, and a table alone is not enough
    // to switch to it.
    EXPECT_NE(ThrownMessage([&] { texts->SetCurrentLang(German); }).find("Not found languageInfo"), std::string::npos);
}

} // namespace
} // namespace Qel::Lumo::Client
