/*
 * Reads the shared look of the screens and resolves names in it. Load joins two assets, and the
 * lookups then leave the theme unchanged. Colours and icons fall back to reading the name itself,
 * whereas an unknown style throws.
 */
#include "platform/ui/theme.h"

#include "platform/assets/assets.h"

namespace Qel::Platform {

void Theme::TextStyle::Describe(Fields& fields) {
    fields.Required("size", size);
    fields("color", color);
    fields("bold", bold);
    fields("upper", upper);
    fields("spacing", spacing);
}

void Theme::IconAlias::Describe(Fields& fields) {
    fields.Required("glyph", glyph);
    fields("color", color);
}

void Theme::Describe(Fields& fields) {
    fields("styles", styles);
    fields("icons", icons);
}

Theme Theme::Load(Assets& assets) {
    auto theme = assets.Read<Theme>(File);
    // Describe does not cover the colours, so they are read separately and set on the finished
    // theme.
    theme.colors = assets.Read<decltype(colors)>(PaletteFile);
    return theme;
}

std::optional<Color> Theme::FindColor(std::string_view text) const {
    const auto named = colors.find(std::string(text));
    // A palette name takes precedence over reading the text as hex.
    return named != colors.end() ? named->second : Color::FromHex(text);
}

const Theme::TextStyle& Theme::Style(const std::string& name) const {
    const auto style = styles.find(name);
    if (style == styles.end()) {
        throw ArgumentException("unknown text style '" + name + "'");
    }
    return style->second;
}

std::optional<Theme::ResolvedIcon> Theme::FindIcon(const std::string& name, FontLibrary& fonts) const {
    const auto found = icons.find(name);
    // An unlisted name stands for the glyph itself, without a colour. Aliases are followed one
    // step, not through each other.
    const IconAlias alias = found != icons.end() ? found->second : IconAlias{name};
    const std::optional<Glyph> glyph = fonts.FindIcon(alias.glyph);
    return glyph ? std::optional(ResolvedIcon{*glyph, alias.color}) : std::nullopt;
}

} // namespace Qel::Platform
