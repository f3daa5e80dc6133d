#pragma once

#include <string>
#include <string_view>

namespace Qel::Meta::Engine {

/// Names players who have not chosen a name.
class IPlayerNameGenerator {
public:
    virtual ~IPlayerNameGenerator() = default;

    virtual std::string GeneratePlayerName() = 0;
};

/// "Player " and some random capitals and digits. Any thread may use it.
class DefaultPlayerNameGenerator final : public IPlayerNameGenerator {
public:
    explicit DefaultPlayerNameGenerator(std::size_t nameLength) : _nameLength(nameLength) {}

    std::string GeneratePlayerName() override;

private:
    std::size_t _nameLength;
};

/// What a name that a player chooses may be: what the screens show of it.
namespace PlayerNames {

/// In code points, as the name field takes them.
constexpr std::size_t MaxLength = 20;

/// Why players would not see the text as it stands: "can't hold control characters" (or bytes that are not UTF-8,
/// or the marks that turn the direction of the text), "can't hold characters that are not drawn" (the
/// noncharacters), or "can't be blank" (spaces of any kind only, or nothing); empty when they would. Whatever a
/// player chooses for others to see is checked with it.
std::string_view WhyNotShown(std::string_view text);

/// The name without its surrounding white space. Throws `ArgumentException` for one that is blank (of spaces of any
/// kind only), longer than `MaxLength`, not UTF-8, or holds a character that is not printed: controls, NUL, the marks
/// that turn the direction of the text, and the noncharacters.
std::string Checked(std::string_view name);

} // namespace PlayerNames

} // namespace Qel::Meta::Engine
