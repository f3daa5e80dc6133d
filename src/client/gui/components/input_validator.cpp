/*
 * Builds the set of allowed characters once on load, in both letter cases, and filters text and
 * typed characters against it.
 */
#include "client/gui/components/input_validator.h"

#include "base/text.h"

namespace Qel::Lumo::Client {

void InputValidator::OnLoaded() {
    const std::u32string characters =
        Text::ToCodePoints(Text::ToUpper(_availableCharacters) + Text::ToLower(_availableCharacters));
    _availableCharactersMap = {characters.begin(), characters.end()};
}

char32_t InputValidator::Validate(std::u32string& text, char32_t typed) const {
    std::erase_if(text, [this](char32_t character) { return !AvailableCharacter(character); });
    return AvailableCharacter(typed) ? typed : 0;
}

char32_t LimitCharsInputValidator::Validate(std::u32string& text, char32_t typed) const {
    // At the limit the typed character is rejected and the text is left untouched; a limit of 0
    // rejects every character.
    return text.size() < _charsMaxCount ? InputValidator::Validate(text, typed) : 0;
}

} // namespace Qel::Lumo::Client
