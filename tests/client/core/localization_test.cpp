#include <gtest/gtest.h>

#include "base/files.h"
#include "client/core/core_content.h"
#include "client/core/localization/content_text_tables.h"
#include "platform/services/preferences.h"
#include "support/log_guard.h"
#include "support/throws.h"

namespace Qel::Lumo::Client {
namespace {

using Testing::ThrownMessage;
using enum SystemLanguage;

class Localization : public testing::Test {
protected:
    Localization() {
        AddCoreContent(assets.Types());
        Write("Langs", "English: {name: English}\nRussian: {name: Русский, symbols: ёъ}\nUkrainian: {name: Українська, "
                       "symbols: їъ}");
        Write("English", "yes_key: Aye\nplay: Play\nlines: \"a\\nb\"\nscore: '{0} of {1}'\nuntranslated:");
        Write("Russian", "PLAY: Играть\nyes_key: Да");
        Write("Ukrainian", "yes_key: Так\nplay: ''");
    }

    void Write(const std::string& table, std::string_view text) {
        Files::WriteAtomically(folder.Path() / "Localization" / (table + ".yaml"), text);
    }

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

TEST_F(Localization, AMissingTextFallsBackThroughTheLanguagesToItsKey) {
    const auto texts = Start(Ukrainian);
    const std::pair<const char*, const char*> cases[] = {{"yes_key", "Так"},      {" Play ", "Играть"},
                                                         {"lines", "a<br>b"},     {"untranslated", "untranslated"},
                                                         {" unknown", "unknown"}, {"", "null"}};
    for (const auto& [key, text] : cases) {
        EXPECT_EQ(texts->GetTranslate(key), text);
    }
    EXPECT_FALSE(texts->TryTranslate(" play"));
    EXPECT_EQ(texts->GetUniqLangSymbols(), "їъё");
    EXPECT_EQ(texts->GetTranslateLanguage(German), "key_lang");
}

TEST_F(Localization, TheStoredLanguageWinsOverTheDevices) {
    EXPECT_EQ(Start(LanguageOfLocale("be_BY.UTF-8"))->CurrentLang(), Russian);
    EXPECT_EQ(Start(LanguageOfLocale("zh_TW"))->CurrentLang(), ChineseSimplified);
    const auto texts = Start(LanguageOfLocale("C"));
    EXPECT_EQ(texts->CurrentLang(), English);

    std::string heard;
    texts->OnChangeLanguage().AddSubscription([&] { heard = texts->GetTranslate("play"); });
    texts->SetCurrentLang(Russian);
    EXPECT_EQ(heard, "Играть");
    EXPECT_EQ(Start(English)->CurrentLang(), Russian);
}

TEST_F(Localization, ArgumentsMustFitThePlaceholders) {
    const auto texts = Start(English);
    EXPECT_EQ(texts->GetTranslate("score", 3, "five"), "3 of five");
    EXPECT_EQ(ThrownMessage<ArgumentException>([&] { texts->GetTranslate("score", 3); }),
              "Localize getTranslate exception key:score params:params count: 1i:0 param:3");
}

TEST_F(Localization, FaultyTablesAreReported) {
    Write("English", "play: Play\nPLAY: Again");
    Write("German", "play: Spielen");
    const auto texts = Start(English);
    EXPECT_EQ(texts->GetTranslate("PLAY"), "Play");
    EXPECT_EQ(log.TakeErrors("Localization contains duplicate keys! Key: PLAY"), 1);
    EXPECT_NE(ThrownMessage([&] { assets.Check("Localization/English"); }).find("English.yaml:2"), std::string::npos);
    EXPECT_NE(ThrownMessage([&] { assets.Check("Localization/Russian"); }).find("has no English text"),
              std::string::npos);
    EXPECT_NE(ThrownMessage([&] { texts->SetCurrentLang(German); }).find("Not found languageInfo"), std::string::npos);
}

}
}
