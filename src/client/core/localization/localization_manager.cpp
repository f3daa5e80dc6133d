/*
 * Holds the texts of the current language in one map from key to finished text, so a lookup never
 * touches a table. A change of language rebuilds the map from line-aligned tables: the position of
 * a key in the key table finds its text in a language's table. An empty line falls through to a
 * related language, then to English, then to the key itself. `Initialize` has to run before
 * lookups, since until then the map is empty.
 */
#include "client/core/localization/localization_manager.h"

#include <algorithm>
#include <map>

#include "base/exceptions.h"
#include "base/text.h"
#include "platform/services/preferences.h"
#include "shared/foundation/log.h"

namespace Qel::Lumo::Client {
namespace {

const Logger Log("Qel.Lumo.Client.Core.Localizations.ManagerLocalization");

// Tried between the wanted language and English. The first one also replaces a device language
// that is not supported.
std::vector<SystemLanguage> FallbacksOf(SystemLanguage language) {
    switch (language) {
    case SystemLanguage::Ukrainian:
    case SystemLanguage::Belarusian:
        return {SystemLanguage::Russian};
    case SystemLanguage::Chinese:
    case SystemLanguage::ChineseTraditional:
        return {SystemLanguage::ChineseSimplified};
    default:
        return {};
    }
}

} // namespace

std::string ILocalizationManager::GetTranslate(std::string_view key) const {
    if (key.empty()) {
        return "null";
    }
    // A key without a text shows trimmed: " play " becomes "play".
    const std::string trimmed(Text::Trim(key));
    return TryTranslate(trimmed).GetOrElse(trimmed);
}

std::string ILocalizationManager::GetTranslate(std::string_view key, const std::vector<std::string>& data) const {
    try {
        return FormatWith(GetTranslate(key), std::vector<FormatArgument>(data.begin(), data.end()));
    } catch (...) {
        ThrowBadFormat(key, data);
    }
}

// Has to be called while an exception is being handled: `std::current_exception` attaches that
// failure as the cause and would be null otherwise.
void ILocalizationManager::ThrowBadFormat(std::string_view key, const std::vector<std::string>& data) {
    std::string message = Format("Localize getTranslate exception key:{0} params:params count: {1}", key, data.size());
    for (std::size_t index = 0; index < data.size(); ++index) {
        message += Format("i:{0} param:{1}", index, data[index]);
    }
    throw ArgumentException(message, std::current_exception());
}

/// Finds the texts of one build, loading each language's table only when a key first needs it.
class ManagerLocalization::TranslateBuilder {
public:
    explicit TranslateBuilder(const ManagerLocalization& manager) : _manager(manager) {
        // Ukrainian gives Ukrainian, Russian, English. For English the list holds English twice,
        // and the second pass just meets the lines already loaded.
        _priority = FallbacksOf(manager._currentLang);
        _priority.insert(_priority.begin(), manager._currentLang);
        _priority.push_back(SystemLanguage::English);
    }

    Maybe<std::string> GetTranslate(std::size_t index) {
        for (const SystemLanguage language : _priority) {
            if (!_translates.contains(language)) {
                // A missing table is stored as an empty list, so it is asked for only once in a
                // build.
                _translates[language] = LoadLines(language);
            }
            const std::vector<std::string>& lines = _translates[language];
            if (index < lines.size() && !lines[index].empty()) {
                return lines[index];
            }
        }
        return {};
    }

    std::string UniqSymbols() const { return Text::FromCodePoints(_uniqSymbols); }

private:
    std::vector<std::string> LoadLines(SystemLanguage language) {
        std::string table;
        if (!_manager._tables(EnumName(language)).TryGet(table)) {
            return {};
        }
        // A table that exists needs an entry in the language list, even if it serves only as a
        // fallback.
        const LanguageAdditionalInfo* info = _manager.FindInfo(language);
        if (info == nullptr) {
            throw Exception(Format("{0}. Not found languageInfo. Language: {1}",
                                   "Qel.Lumo.Client.Core.Localizations.ManagerLocalization+TranslateBuilder",
                                   language));
        }
        for (const char32_t symbol : Text::ToCodePoints(info->uniqSymbols)) {
            if (_uniqSymbols.find(symbol) == std::u32string::npos) {
                _uniqSymbols += symbol;
            }
        }
        // Only carriage returns go. Empty lines are kept, because dropping one would move the
        // texts after it to the wrong keys.
        std::erase(table, '\r');
        return Text::Split(table, '\n');
    }

    const ManagerLocalization& _manager;
    std::vector<SystemLanguage> _priority;
    std::map<SystemLanguage, std::vector<std::string>> _translates;
    std::u32string _uniqSymbols;
};

ManagerLocalization::ManagerLocalization(TextTableSource tables, Platform::Preferences& preferences,
                                         SystemLanguage deviceLanguage)
    : _tables(std::move(tables)), _preferences(preferences), _deviceLanguage(deviceLanguage) {}

void ManagerLocalization::Initialize() {
    // The list comes first, as choosing a language and loading its table both look into it.
    LoadSupportedLanguages();
    ApplyLanguage(ChooseLanguage());
}

std::vector<SystemLanguage> ManagerLocalization::SupportedLanguages() const {
    std::vector<SystemLanguage> languages;
    for (const LanguageAdditionalInfo& info : _supportedLanguages) {
        languages.push_back(info.language);
    }
    return languages;
}

void ManagerLocalization::SetCurrentLang(SystemLanguage lang) {
    // Stored by enumerator name, which `ChooseLanguage` parses at the next start.
    _preferences.SetString(CurrentLanguagesKey, EnumName(lang));
    ApplyLanguage(lang);
}

std::string ManagerLocalization::GetTranslateLanguage(SystemLanguage lang) const {
    const LanguageAdditionalInfo* info = FindInfo(lang);
    return info != nullptr ? info->translate : "key_lang";
}

Maybe<std::string> ManagerLocalization::TryTranslate(std::string_view key) const {
    return FindBy(_keyTranslateMap, std::string(key));
}

std::string ManagerLocalization::LoadRequiredTable(std::string_view name) const {
    std::string table;
    if (!_tables(name).TryGet(table)) {
        throw Exception(Format("The text table {0}/{1} is missing.", LocalizationFolder, name));
    }
    return table;
}

// Null means not listed. The pointer leads into `_supportedLanguages` and must not be kept across
// a reload of that list.
const ManagerLocalization::LanguageAdditionalInfo* ManagerLocalization::FindInfo(SystemLanguage language) const {
    const auto found = std::ranges::find(_supportedLanguages, language, &LanguageAdditionalInfo::language);
    return found != _supportedLanguages.end() ? &*found : nullptr;
}

void ManagerLocalization::LoadSupportedLanguages() {
    _supportedLanguages.clear();
    for (const std::string& line : Text::Split(LoadRequiredTable(Languages), '\n', false)) {
        // `Trim` also takes off the trailing tab of a language without symbols, which leaves two
        // fields.
        const std::vector<std::string> fields = Text::Split(Text::Trim(line), '\t', false);
        SystemLanguage language{};
        if (!fields.empty() && !ParseLanguage(fields[0]).TryGet(language)) {
            // A language that the enum does not know is skipped, whereas a known one without a
            // name is an error.
            continue;
        }
        if (fields.size() < 2) {
            throw Exception(Format("The language list has a malformed line (line={0})", line));
        }
        _supportedLanguages.push_back({language, fields[1], fields.size() > 2 ? fields[2] : ""});
    }
}

SystemLanguage ManagerLocalization::ChooseLanguage() const {
    // A stored name that does not parse leaves the choice to the device language.
    if (SystemLanguage stored{}; ParseLanguage(_preferences.GetString(CurrentLanguagesKey)).TryGet(stored)) {
        return stored;
    }
    if (FindInfo(_deviceLanguage) != nullptr) {
        return _deviceLanguage;
    }
    // An unsupported Ukrainian device gets Russian; a language without fallbacks gets English.
    const std::vector<SystemLanguage> fallbacks = FallbacksOf(_deviceLanguage);
    return fallbacks.empty() ? SystemLanguage::English : fallbacks.front();
}

void ManagerLocalization::ApplyLanguage(SystemLanguage language) {
    _currentLang = language;
    BuildTranslateMap();
    // Raised last, so that handlers already read the new texts.
    _onChangeLanguage.Dispatch(this, GameEventArgs::Empty);
}

void ManagerLocalization::BuildTranslateMap() {
    std::string keyTable = LoadRequiredTable(Keys);
    // A CR LF pair becomes two line feeds, and the split below drops the blank between them. The
    // key table must therefore hold no blank lines of its own: the language tables keep theirs,
    // and the indexes would part.
    std::ranges::replace(keyTable, '\r', '\n');
    const std::vector<std::string> keys = Text::Split(keyTable, '\n', false);

    _keyTranslateMap.clear();
    TranslateBuilder builder(*this);
    for (std::size_t index = 0; index < keys.size(); ++index) {
        const std::string& key = keys[index];
        // The first of two equal keys wins. The index still moves on, so the keys after it stay
        // aligned.
        if (!_keyTranslateMap.emplace(key, builder.GetTranslate(index).GetOrElse(key)).second) {
            Log.Error("Localization contains duplicate keys! Key: {0}", key);
        }
    }
    // Read after the loop, because symbols are gathered only as the lookups load tables.
    _currentUniqSymbols = builder.UniqSymbols();
}

} // namespace Qel::Lumo::Client
