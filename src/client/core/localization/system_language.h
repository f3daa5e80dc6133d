#pragma once

#include <cstdint>
#include <string_view>

#include "base/enum_names.h"
#include "base/maybe.h"

namespace Qel::Lumo::Client {

/// The names of these values name the text tables and the stored preference.
enum class SystemLanguage : std::int32_t {
    Afrikaans,
    Arabic,
    Basque,
    Belarusian,
    Bulgarian,
    Catalan,
    Chinese,
    Czech,
    Danish,
    Dutch,
    English,
    Estonian,
    Faroese,
    Finnish,
    French,
    German,
    Greek,
    Hebrew,
    Hungarian,
    Icelandic,
    Indonesian,
    Italian,
    Japanese,
    Korean,
    Latvian,
    Lithuanian,
    Norwegian,
    Polish,
    Portuguese,
    Romanian,
    Russian,
    SerboCroatian,
    Slovak,
    Slovenian,
    Spanish,
    Swedish,
    Thai,
    Turkish,
    Ukrainian,
    Vietnamese,
    ChineseSimplified,
    ChineseTraditional,
    Hindi,
    Unknown,
};
QEL_ENUM_NAMES(SystemLanguage, Afrikaans, Arabic, Basque, Belarusian, Bulgarian, Catalan, Chinese, Czech, Danish, Dutch,
               English, Estonian, Faroese, Finnish, French, German, Greek, Hebrew, Hungarian, Icelandic, Indonesian,
               Italian, Japanese, Korean, Latvian, Lithuanian, Norwegian, Polish, Portuguese, Romanian, Russian,
               SerboCroatian, Slovak, Slovenian, Spanish, Swedish, Thai, Turkish, Ukrainian, Vietnamese,
               ChineseSimplified, ChineseTraditional, Hindi, Unknown);

/// By exact name or by number.
Maybe<SystemLanguage> ParseLanguage(std::string_view text);

/// The language of a locale name such as "uk_UA.UTF-8".
SystemLanguage LanguageOfLocale(std::string_view locale);

/// The language that the user's environment asks for.
SystemLanguage DeviceLanguage();

} // namespace Qel::Lumo::Client
