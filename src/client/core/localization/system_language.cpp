/*
 * Turns locale names, environment variables and stored texts into SystemLanguage values. The
 * device lookup takes a locale from the environment, strips its encoding and searches a code table
 * whose positions equal the enumeration's values.
 */
#include "client/core/localization/system_language.h"

#include <algorithm>
#include <array>
#include <cstdlib>

namespace Qel::Lumo::Client {
namespace {

/// In the order of the enumeration.
constexpr auto LocaleCodes = std::to_array<std::string_view>(
    {"af", "ar", "eu", "be", "bg", "ca", "zh", "cs", "da", "nl", "en",    "et",    "fo", "fi", "fr",
     "de", "el", "he", "hu", "is", "id", "it", "ja", "ko", "lv", "lt",    "nb",    "pl", "pt", "ro",
     "ru", "sr", "sk", "sl", "es", "sv", "th", "tr", "uk", "vi", "zh_CN", "zh_TW", "hi"});
static_assert(LocaleCodes.size() == static_cast<std::size_t>(SystemLanguage::Unknown));

// A missing code gives the end position, 43, which the assertion above ties to Unknown.
SystemLanguage FindByLocale(std::string_view code) {
    return static_cast<SystemLanguage>(std::ranges::find(LocaleCodes, code) - LocaleCodes.begin());
}

} // namespace

Maybe<SystemLanguage> ParseLanguage(std::string_view text) {
    for (const auto& [language, name] : EnumEntries<SystemLanguage>()) {
        if (text == name || text == std::to_string(static_cast<int>(language))) {
            return language;
        }
    }
    return {};
}

SystemLanguage LanguageOfLocale(std::string_view locale) {
    const std::string_view withRegion = locale.substr(0, locale.find_first_of(".@"));
    const SystemLanguage regional = FindByLocale(withRegion);
    // The whole code is tried first, so that "zh_CN" gives ChineseSimplified and not Chinese;
    // "uk_UA.UTF-8" misses as "uk_UA", then matches as "uk".
    return regional != SystemLanguage::Unknown ? regional : FindByLocale(withRegion.substr(0, withRegion.find('_')));
}

SystemLanguage DeviceLanguage() {
    for (const char* variable : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
        const char* locale = std::getenv(variable);
        // The first non-empty variable decides, even when its language is Unknown.
        if (locale != nullptr && *locale != '\0') {
            return LanguageOfLocale(locale);
        }
    }
    return SystemLanguage::Unknown;
}

} // namespace Qel::Lumo::Client
