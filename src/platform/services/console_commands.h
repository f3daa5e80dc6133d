#pragma once

#include <functional>
#include <map>
#include <string>
#include <tuple>

#include "base/fields.h"
#include "platform/math/vector.h"

namespace Qel::Platform {

/// The developer console's commands by name: `world.Get<ConsoleCommands>()`.
class ConsoleCommands {
public:
    /// The words of one line. Each is read as its parameter's type; a vector takes three, and a last text takes all
    /// that is left, which may be nothing.
    class Arguments {
    public:
        explicit Arguments(std::vector<std::string> words) : _words(std::move(words)) {}

        template <class T>
        T Take(bool isLast) {
            if constexpr (std::same_as<T, std::string>) {
                return isLast ? TakeRest() : TakeWord();
            } else if constexpr (std::same_as<T, Vector3>) {
                return {Take<float>(false), Take<float>(false), Take<float>(false)};
            } else {
                return FromDocument<T>(TakeValue());
            }
        }
        void RequireEnd() const;

    private:
        std::string TakeWord();
        std::string TakeRest();
        Document TakeValue();

        std::vector<std::string> _words;
        std::size_t _next = 0;
    };

    /// Replaces a command of that name.
    template <class... TArgs>
    void Register(const std::string& name, std::string help, std::function<void(TArgs...)> handler) {
        _commands[name] = {std::move(help), [handler](Arguments& arguments) {
                               [[maybe_unused]] std::size_t left = sizeof...(TArgs);
                               const std::tuple<std::decay_t<TArgs>...> values{
                                   arguments.Take<std::decay_t<TArgs>>(--left == 0)...};
                               arguments.RequireEnd();
                               std::apply(handler, values);
                           }};
    }
    void Unregister(const std::string& name) { _commands.erase(name); }

    /// Runs "Name argument...". Returns what went wrong, or nothing.
    std::string Execute(std::string_view line) const;
    /// "Name: help" of each command whose name holds the text.
    std::vector<std::string> Suggest(std::string_view text) const;

private:
    struct Command {
        std::string help;
        std::function<void(Arguments&)> run;
    };

    std::map<std::string, Command> _commands;
};

} // namespace Qel::Platform
