#pragma once

#include <concepts>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "base/fields.h"
#include "meta_engine/model/events.h"

namespace Qel::Meta::Engine {

/// Marks a meta command: a plain record that asks the server for one change to one player. It declares its dotted
/// `FullName`, whose last word travels as its type, and lists its arguments, if it has any, in `Describe`.
struct ICommand {
    void Describe(Fields&) {}
};

template <class T>
concept MetaCommand = std::derived_from<T, ICommand> && requires { std::string_view(T::FullName); };

/// Executed when a player is created, if a handler is registered for it.
struct InitializePlayerCommand : ICommand {
    static constexpr std::string_view FullName = "Qel.Meta.Engine.Core.Engine.Flow.InitializePlayerCommand";
};

struct ChangePlayerNameCommand : ICommand {
    static constexpr std::string_view FullName = "Qel.Meta.Engine.Core.Engine.Flow.ChangePlayerNameCommand";

    std::string NewPlayerName;

    void Describe(Fields& fields) { fields("NewPlayerName", NewPlayerName); }
};

class AnyCommand;

/// What is known of one command class at run time.
struct CommandType {
    std::string_view FullName;
    AnyCommand (*Read)(const Document& source, const FieldOptions& options);
    Document (*Write)(const void* command, const FieldOptions& options);

    /// The class's name without its namespace.
    std::string_view Name() const { return FullName.substr(FullName.rfind('.') + 1); }

    template <MetaCommand T>
    static const CommandType& Of();
};

/// An immutable command of any class. Every command converts to it.
class AnyCommand {
public:
    template <MetaCommand T>
    AnyCommand(T command) : _type(&CommandType::Of<T>()), _command(std::make_shared<const T>(std::move(command))) {}

    const CommandType& Type() const { return *_type; }
    Document ToDocument(const FieldOptions& options) const { return _type->Write(_command.get(), options); }

    /// The command if it is exactly a `T`, else null.
    template <MetaCommand T>
    const T* As() const {
        return _type == &CommandType::Of<T>() ? static_cast<const T*>(_command.get()) : nullptr;
    }

private:
    const CommandType* _type;
    std::shared_ptr<const void> _command;
};

template <MetaCommand T>
const CommandType& CommandType::Of() {
    static constexpr CommandType Type{
        .FullName = T::FullName,
        .Read = [](const Document& source,
                   const FieldOptions& options) { return AnyCommand(FromDocument<T>(source, options)); },
        .Write = [](const void* command,
                    const FieldOptions& options) { return ToDocument(*static_cast<const T*>(command), options); },
    };
    return Type;
}

/// What an executed or stored command reports.
struct CommandResult {
    DateTime ExecutionDateTime;
    Version GameConfigVersion;
    Version PlayerVersion;
    /// Empty when the command changed nothing.
    std::vector<EventEnvelope> Events;
};

} // namespace Qel::Meta::Engine
