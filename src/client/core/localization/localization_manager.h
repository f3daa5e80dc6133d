#pragma once

#include <exception>
#include <functional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "base/format.h"
#include "base/maybe.h"
#include "client/core/events/game_event.h"
#include "client/core/localization/system_language.h"

namespace Qel::Platform {
class Preferences;
}

namespace Qel::Lumo::Client {

/// The texts of the current language, by key. Letter case of keys does not matter.
class ILocalizationManager {
public:
    virtual ~ILocalizationManager() = default;

    virtual SystemLanguage CurrentLang() const = 0;
    /// Raised once the new texts can be read.
    virtual GameEvent<GameEventArgs>& OnChangeLanguage() = 0;
    virtual std::vector<SystemLanguage> SupportedLanguages() const = 0;
    /// Also stores the choice.
    virtual void SetCurrentLang(SystemLanguage lang) = 0;
    /// The language's own name for itself.
    virtual std::string GetTranslateLanguage(SystemLanguage lang) const = 0;
    /// Does not trim the key.
    virtual Maybe<std::string> TryTranslate(std::string_view key) const = 0;

    /// The text of the trimmed key, or that key itself when there is none.
    std::string GetTranslate(std::string_view key) const;

    /// Fills the text's placeholders. Throws an `ArgumentException` when they do not fit the arguments.
    template <class... TArgs>
    std::string GetTranslate(std::string_view key, const TArgs&... data) const {
        try {
            return Format(GetTranslate(key), data...);
        } catch (...) {
            ThrowBadFormat(key, {ToText(data)...});
        }
    }

    std::string GetTranslate(std::string_view key, const std::vector<std::string>& data) const;

private:
    /// Call inside a handler: the exception in flight becomes the inner one.
    [[noreturn]] static void ThrowBadFormat(std::string_view key, const std::vector<std::string>& data);
};

/// Gives a text table by its name: "Keys", "Langs" or a language's. Line i of a language is the text of key i.
using TextTableSource = std::function<Maybe<std::string>(std::string_view name)>;

/// Keeps one key-to-text map, for the current language; its gaps are filled from the fallbacks and then from English.
class ManagerLocalization final : public ILocalizationManager {
public:
    static constexpr std::string_view Keys = "Keys";
    static constexpr std::string_view Languages = "Langs";
    static constexpr std::string_view LocalizationFolder = "Localization";
    static constexpr const char* CurrentLanguagesKey = "currentLangKey";

    ManagerLocalization(TextTableSource tables, Platform::Preferences& preferences,
                        SystemLanguage deviceLanguage = DeviceLanguage());

    /// Chooses the stored language, else the device's, else that one's fallback, else English.
    void Initialize();

    SystemLanguage CurrentLang() const override { return _currentLang; }
    GameEvent<GameEventArgs>& OnChangeLanguage() override { return _onChangeLanguage; }
    std::vector<SystemLanguage> SupportedLanguages() const override;
    void SetCurrentLang(SystemLanguage lang) override;
    std::string GetTranslateLanguage(SystemLanguage lang) const override;
    Maybe<std::string> TryTranslate(std::string_view key) const override;

    /// The extra characters that the languages in use declare.
    const std::string& GetUniqLangSymbols() const { return _currentUniqSymbols; }

private:
    struct LanguageAdditionalInfo {
        SystemLanguage language;
        std::string translate;
        std::string uniqSymbols;
    };

    class TranslateBuilder;

    std::string LoadRequiredTable(std::string_view name) const;
    const LanguageAdditionalInfo* FindInfo(SystemLanguage language) const;
    void LoadSupportedLanguages();
    SystemLanguage ChooseLanguage() const;
    void ApplyLanguage(SystemLanguage language);
    void BuildTranslateMap();

    TextTableSource _tables;
    Platform::Preferences& _preferences;
    SystemLanguage _deviceLanguage;
    SystemLanguage _currentLang = SystemLanguage::English;
    std::vector<LanguageAdditionalInfo> _supportedLanguages;
    std::unordered_map<std::string, std::string, Text::IgnoreCase, Text::IgnoreCase> _keyTranslateMap;
    std::string _currentUniqSymbols;
    GameEvent<GameEventArgs> _onChangeLanguage;
};

} // namespace Qel::Lumo::Client
