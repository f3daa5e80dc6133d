#include "platform/services/console_commands.h"

namespace Qel::Platform {

std::string ConsoleCommands::Arguments::TakeWord() {
    if (_next == _words.size()) {
        throw ArgumentException("An argument is missing");
    }
    return _words[_next++];
}

// All that is left may be nothing: an empty text.
std::string ConsoleCommands::Arguments::TakeRest() {
    std::string text;
    while (_next < _words.size()) {
        text += (text.empty() ? "" : " ") + TakeWord();
    }
    return text;
}

Document ConsoleCommands::Arguments::TakeValue() {
    const std::string word = TakeWord();
    if (const auto integer = Text::TryParseLong(word)) {
        return *integer;
    }
    if (const auto number = Text::TryParseDouble(word)) {
        return *number;
    }
    const std::string lower = Text::ToLower(word);
    return lower == "true" || lower == "false" ? Document(lower == "true") : Document(word);
}

void ConsoleCommands::Arguments::RequireEnd() const {
    if (_next < _words.size()) {
        throw ArgumentException("There are too many arguments");
    }
}

std::string ConsoleCommands::Execute(std::string_view line) const {
    try {
        Arguments words(Text::Split(line, ' ', false));
        const auto name = words.Take<std::string>(false);
        const auto found = _commands.find(name);
        if (found == _commands.end()) {
            return Format("There is no command '{0}'", name);
        }
        // A copy, since a command may unregister itself.
        Command(found->second).run(words);
        return {};
    } catch (const std::exception&) {
        return DescribeException(std::current_exception());
    }
}

std::vector<std::string> ConsoleCommands::Suggest(std::string_view text) const {
    const std::string wanted = Text::ToLower(text.substr(0, text.find(' ')));
    std::vector<std::string> lines;
    for (const auto& [name, command] : _commands) {
        if (Text::ToLower(name).find(wanted) != std::string::npos) {
            lines.push_back(name + ": " + command.help);
        }
    }
    return lines;
}

} // namespace Qel::Platform
