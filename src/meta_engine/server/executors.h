#pragma once

#include <array>
#include <functional>
#include <map>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "base/ordered_map.h"
#include "meta_engine/server/commands.h"
#include "meta_engine/server/context.h"

namespace Qel::Meta::Engine {

/// The handlers of commands. Filled at start-up; after that any number of threads may execute.
class CommandsExecutor {
public:
    /// `handler` is called as `handler(Context&, const TCommand&)`. It keeps nothing between executions: what must last
    /// goes into `Context::Session`. `handlerName` is for messages.
    template <MetaCommand TCommand, std::invocable<Context&, const TCommand&> THandler>
    void RegisterCommand(THandler handler, std::string_view handlerName = {}) {
        Register(CommandType::Of<TCommand>(), handlerName,
                 [handler](Context& context, const AnyCommand& command) { handler(context, *command.As<TCommand>()); });
    }

    /// Registers the engine's own handlers, unless others have taken their commands.
    void AddDefaultHandlers();

    template <MetaCommand TCommand>
    bool HasHandlerFor() const {
        return _handlers.contains(&CommandType::Of<TCommand>());
    }

    std::vector<const CommandType*> GetRegisteredCommands() const;

    /// Takes the short or the full name.
    const CommandType& GetCommandTypeByName(std::string_view typeName) const;

    void Execute(Context& context, const AnyCommand& command) const;

private:
    using Invoker = std::function<void(Context&, const AnyCommand&)>;

    struct Holder {
        std::string handlerName;
        Invoker invoke;
    };

    void Register(const CommandType& type, std::string_view handlerName, Invoker invoke);

    OrderedMap<const CommandType*, Holder> _handlers;
    std::map<std::string_view, std::set<const CommandType*>> _typesByName;
};

enum class HookStage { PlayerCreation, BeforeOperation, AfterOperation };

/// Code that runs around every operation. Filled at start-up; after that any number of threads may execute.
class HooksExecutor {
public:
    using Hook = std::function<void(Context&)>;

    /// Lower orders run first, equal ones in the order of registration. A name may be used once.
    void RegisterHook(std::string_view name, HookStage stage, int order, Hook hook);

    /// A hook that throws stops the stage.
    void Execute(HookStage stage, Context& context) const;

private:
    std::set<std::string, std::less<>> _names;
    std::array<std::multimap<int, Hook>, 3> _stages;
};

} // namespace Qel::Meta::Engine
