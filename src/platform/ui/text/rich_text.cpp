/*
 * Splits marked-up text into runs in one pass. Parse walks the text, ApplyTag and ApplyValue
 * update the current marks, and StartRun opens a run that copies them. Colours and sizes are
 * stacks, so a closing tag brings back the enclosing value, while bold and italic are plain flags
 * that do not nest.
 */
#include "platform/ui/text/rich_text.h"

#include <charconv>

#include "platform/ui/theme.h"

namespace Qel::Platform {
namespace {

/// Names of players reach labels, so no tag may blow a letter up to fill the screen.
constexpr float MaxScale = 8;

// Good for one Parse, which moves the runs out.
class Parser {
public:
    Parser(float labelSize, const Theme& theme) : _labelSize(labelSize), _theme(theme) {}

    std::vector<TextRun> Parse(std::string_view text) {
        StartRun();
        while (!text.empty()) {
            // A "<" with no ">" after it counts as text.
            const std::size_t close = text.front() == '<' ? text.find('>') : std::string_view::npos;
            if (close != std::string_view::npos && ApplyTag(text.substr(1, close - 1))) {
                // The icon's run was opened by ApplyValue, and the text that follows belongs in
                // it, after the icon.
                if (!text.starts_with("<icon=")) {
                    StartRun();
                }
                text.remove_prefix(close + 1);
            } else {
                // Takes one character, not the whole failed tag, so a real tag further in still
                // works: in "<a <b>x" the x is bold.
                _runs.back().text += text.front();
                text.remove_prefix(1);
            }
        }
        // Adjacent tags leave empty runs behind: "<b><i>x" makes three, of which one remains.
        std::erase_if(_runs, [](const TextRun& run) { return run.text.empty() && run.icon.empty(); });
        return std::move(_runs);
    }

private:
    void StartRun() { _runs.push_back({{}, {}, {_bold, _italic, _scales.back(), _colors.back()}}); }

    bool ApplyTag(std::string_view tag) {
        const std::size_t equals = tag.find('=');
        if (equals != std::string_view::npos) {
            return ApplyValue(tag.substr(0, equals), tag.substr(equals + 1));
        }
        if (tag == "b" || tag == "/b") {
            _bold = tag == "b";
        } else if (tag == "i" || tag == "/i") {
            _italic = tag == "i";
        } else if (tag == "/color") {
            // The bottom entry is the label's own colour and stays, so a surplus closing tag
            // changes nothing.
            _colors.resize(std::max<std::size_t>(_colors.size() - 1, 1));
        } else if (tag == "/size") {
            _scales.resize(std::max<std::size_t>(_scales.size() - 1, 1));
        } else if (tag == "br") {
            _runs.back().text += '\n';
        } else if (tag == "lt") {
            _runs.back().text += '<';
        } else {
            return false;
        }
        return true;
    }

    bool ApplyValue(std::string_view name, std::string_view value) {
        if (name == "icon") {
            StartRun();
            // The name is not checked here; TextBlock::Shape skips an icon that the theme cannot
            // find.
            _runs.back().icon = value;
        } else if (const auto color = name == "color" ? _theme.FindColor(value) : std::nullopt) {
            _colors.push_back(color);
        } else if (const auto scale = name == "size" ? ParseScale(value) : std::nullopt) {
            // Scales do not multiply when nested: 80% inside 50% gives 0.8 of the label's size.
            _scales.push_back(*scale);
        } else {
            return false;
        }
        return true;
    }

    std::optional<float> ParseScale(std::string_view value) const {
        float number = 0;
        const auto [end, error] = std::from_chars(value.data(), value.data() + value.size(), number);
        // What follows the number is the unit. For a label of size 16, "32" gives 2 and "80%"
        // gives 0.8, while "32px" is refused.
        const std::string_view unit = value.substr(static_cast<std::size_t>(end - value.data()));
        // The negated comparison refuses NaN along with zero and negative sizes.
        if (error != std::errc{} || !(number > 0) || (!unit.empty() && unit != "%")) {
            return std::nullopt;
        }
        return std::min(number / (unit.empty() ? _labelSize : 100), MaxScale);
    }

    float _labelSize;
    const Theme& _theme;
    std::vector<TextRun> _runs;
    bool _bold = false;
    bool _italic = false;
    std::vector<float> _scales{1};
    std::vector<std::optional<Color>> _colors{std::nullopt};
};

} // namespace

std::string EscapeRichText(std::string_view text) {
    std::string escaped;
    for (const char letter : text) {
        // Parse gives no other character a special meaning, so "a<b>" becomes "a<lt>b>".
        escaped += letter == '<' ? std::string_view("<lt>") : std::string_view(&letter, 1);
    }
    return escaped;
}

std::vector<TextRun> ParseRichText(std::string_view text, float labelSize, const Theme& theme) {
    return Parser(labelSize, theme).Parse(text);
}

} // namespace Qel::Platform
