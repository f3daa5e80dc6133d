#pragma once

#include <set>
#include <string>

#include "platform/assets/content_types.h"
#include "shared/namespaces.h"

namespace Qel::Lumo::Client {

/// Lets an input field take only certain characters, in either letter case.
class InputValidator : public ContentRecord {
public:
    void Describe(Fields& fields) override { fields("availableCharacters", _availableCharacters); }
    void OnLoaded() override;

    bool AvailableCharacter(char32_t character) const { return _availableCharactersMap.contains(character); }
    /// Cleans the text, and returns the character for the field to insert, or 0 to reject it.
    virtual char32_t Validate(std::u32string& text, char32_t typed) const;

private:
    std::string _availableCharacters;
    std::set<char32_t> _availableCharactersMap;
};

/// The same, up to a length.
class LimitCharsInputValidator final : public InputValidator {
public:
    void Describe(Fields& fields) override {
        InputValidator::Describe(fields);
        fields("charsMaxCount", _charsMaxCount);
    }

    char32_t Validate(std::u32string& text, char32_t typed) const override;

private:
    unsigned _charsMaxCount = 0;
};

} // namespace Qel::Lumo::Client
