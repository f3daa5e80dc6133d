/*
 * Independent helpers without state that store booleans as integers and format text, numbers and
 * URLs.
 */
#include "client/core/utils/client_utils.h"

#include "base/format.h"
#include "base/text.h"
#include "platform/services/preferences.h"

namespace Qel::Lumo::Client {

bool PrefsUtils::GetBool(const Preferences& preferences, std::string_view key, bool defaultValue) {
    // Only 1 is true; a stored 2 reads as false, whatever the default.
    return preferences.GetInt(key, defaultValue ? 1 : 0) == 1;
}

void PrefsUtils::SetBool(Preferences& preferences, const std::string& key, bool value) {
    preferences.SetInt(key, value ? 1 : 0);
}

std::string TextUtils::ToSpaceStep(std::string_view text, int charCountSpace, std::string_view spaceSeparator) {
    std::u32string characters = Text::ToCodePoints(text);
    const std::u32string separator = Text::ToCodePoints(spaceSeparator);
    // Works backwards so that places still to come do not shift: "1234567" in threes is split at
    // 4, then at 1. Stopping above 0 avoids a leading separator, and a step of zero or less
    // changes nothing.
    for (auto place = std::ssize(characters) - charCountSpace; charCountSpace > 0 && place > 0;
         place -= charCountSpace) {
        characters.insert(static_cast<std::size_t>(place), separator);
    }
    return Text::FromCodePoints(characters);
}

std::string NumbersFormatter::ToStringWithSpaces(int number) {
    // Widened first, because the lowest `int` has no positive counterpart in 32 bits.
    std::string digits = std::to_string(std::abs(std::int64_t{number}));
    const std::size_t count = digits.size();
    for (const std::size_t fromEnd : {3U, 6U}) {
        if (count > fromEnd) {
            digits.insert(count - fromEnd, " ");
        }
    }
    return number < 0 ? "-" + digits : digits;
}

std::string UrlUtils::EscapeURL(std::string_view text) {
    constexpr std::string_view Marks = "-_.~";
    std::string escaped;
    for (const char letter : text) {
        const auto byte = static_cast<unsigned char>(letter);
        // Bytes from 0x80 up are always escaped, whatever the locale says, so a UTF-8 "é" becomes
        // "%C3%A9".
        const bool isPlain = (byte < 0x80 && std::isalnum(byte) != 0) || Marks.find(letter) != std::string_view::npos;
        escaped += isPlain ? std::string(1, letter) : Format("%{0:X2}", unsigned{byte});
    }
    return escaped;
}

} // namespace Qel::Lumo::Client
