/*
 * Routes commands to their handlers and runs hooks by stage. Registration fills the lookup tables
 * and refuses duplicates; execution only reads them. A command finds its handler by the address of
 * its `CommandType`, while the name table serves callers that have only text.
 */
#include "meta_engine/server/executors.h"

#include "meta_engine/server/player_names.h"

namespace Qel::Meta::Engine {
namespace {

void ChangePlayerNameCommandHandler(Context& context, const ChangePlayerNameCommand& command) {
    context.Player.SetName(PlayerNames::Checked(command.NewPlayerName));
}

} // namespace

void CommandsExecutor::AddDefaultHandlers() {
    // `Register` throws for a command that is already taken, so this check lets a handler
    // registered earlier win. A handler for the same command registered after this call is
    // refused.
    if (!HasHandlerFor<ChangePlayerNameCommand>()) {
        RegisterCommand<ChangePlayerNameCommand>(ChangePlayerNameCommandHandler);
    }
}

std::vector<const CommandType*> CommandsExecutor::GetRegisteredCommands() const {
    std::vector<const CommandType*> types;
    for (const auto& [type, holder] : _handlers) {
        types.push_back(type);
    }
    return types;
}

const CommandType& CommandsExecutor::GetCommandTypeByName(std::string_view typeName) const {
    const auto found = _typesByName.find(typeName);
    if (found == _typesByName.end()) {
        throw MetaEngineException(Format("Unknown command type {0}", Text::Quoted(typeName)));
    }
    // Two classes may share a short name, as `A.Rename` and `B.Rename` share `Rename`. The short
    // name is then refused, but each full name still resolves.
    if (found->second.size() > 1) {
        throw MetaEngineException(Format("More than one command type was resolved '{0}'", typeName));
    }
    return **found->second.begin();
}

void CommandsExecutor::Execute(Context& context, const AnyCommand& command) const {
    const Holder* holder = _handlers.Find(&command.Type());
    if (holder == nullptr) {
        throw MetaEngineException(Format("Can't handle command, because it handler does not found (command_type={0})",
                                         command.Type().FullName));
    }
    holder->invoke(context, command);
}

void CommandsExecutor::Register(const CommandType& type, std::string_view handlerName, Invoker invoke) {
    if (const Holder* existing = _handlers.Find(&type)) {
        throw MetaEngineException(Format("There is already exists registered handler (command={0},handler={1})",
                                         type.FullName, existing->handlerName));
    }
    _handlers.Add(&type, {handlerName.empty() ? Format("{0}Handler", type.FullName) : std::string(handlerName),
                          std::move(invoke)});
    // The keys are views into the type's own name, so that text must outlive this table. For a
    // name without a dot both lines insert the same pointer, and the set keeps one.
    _typesByName[type.FullName].insert(&type);
    _typesByName[type.Name()].insert(&type);
}

void HooksExecutor::RegisterHook(std::string_view name, HookStage stage, int order, Hook hook) {
    if (!_names.emplace(name).second) {
        throw MetaEngineException(Format("There is already exists registered hook {0}", name));
    }
    if (static_cast<std::size_t>(stage) >= _stages.size()) {
        throw MetaEngineException(Format("Undefined stage {0} on hook {1}", stage, name));
    }
    // A multimap puts equal keys in order of insertion: hooks registered with orders 5, 0, 5 run
    // as 0, first 5, second 5.
    _stages.at(static_cast<std::size_t>(stage)).emplace(order, std::move(hook));
}

void HooksExecutor::Execute(HookStage stage, Context& context) const {
    for (const auto& [order, hook] : _stages.at(static_cast<std::size_t>(stage))) {
        hook(context);
    }
}

} // namespace Qel::Meta::Engine
