#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/math/color.h"

namespace Qel::Platform {

struct Theme;

/// What the markup asks for at one place in a text.
struct TextMarks {
    bool bold = false;
    bool italic = false;
    float scale = 1; ///< of the label's size
    std::optional<Color> color;
};

/// A stretch of text, perhaps after an icon, with the same marks throughout.
struct TextRun {
    std::string text;
    std::string icon;
    TextMarks marks;
};

/// Reads `<b>`, `<i>`, `<color=#rrggbb or theme name>`, `<size=32 or 80%>` with their closing tags, `<icon=name>`,
/// `<br>` and `<lt>`, which is a "<". Anything else, a tag with a bad value included, stays in the text as it is.
std::vector<TextRun> ParseRichText(std::string_view text, float labelSize, const Theme& theme);

/// The text as markup that shows it as it is, such as a name that a player chose.
std::string EscapeRichText(std::string_view text);

} // namespace Qel::Platform
