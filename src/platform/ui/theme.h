#pragma once

#include <map>
#include <optional>
#include <string>
#include <string_view>

#include "base/fields.h"
#include "platform/math/color.h"
#include "platform/ui/text/font_library.h"

namespace Qel::Platform {

class Assets;

/// The named colours, text styles and icons that all screens share.
struct Theme {
    struct TextStyle {
        float size = 0;
        Color color = Color::White;
        bool bold = false;
        bool upper = false;
        float spacing = 0; ///< in ems

        void Describe(Fields& fields);
    };

    /// A name of the game's own for a glyph of the icon font, perhaps with a colour of its own.
    struct IconAlias {
        std::string glyph;
        std::optional<Color> color;

        void Describe(Fields& fields);
    };

    struct ResolvedIcon {
        Glyph glyph;
        std::optional<Color> color;
    };

    static constexpr const char* File = "UI/Theme";

    std::map<std::string, Color> colors; ///< the palette
    std::map<std::string, TextStyle> styles;
    std::map<std::string, IconAlias> icons;

    static Theme Load(Assets& assets);
    void Describe(Fields& fields);

    std::optional<Color> FindColor(std::string_view text) const;
    /// Throws for a name that is not a style.
    const TextStyle& Style(const std::string& name) const;
    /// An alias, or else a glyph of the icon font by its own name.
    std::optional<ResolvedIcon> FindIcon(const std::string& name, FontLibrary& fonts) const;
};

} // namespace Qel::Platform
