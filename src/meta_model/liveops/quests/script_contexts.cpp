/*
 * Publishes the methods of the two script contexts under the names that expressions use. Each
 * Expose hands its methods to a Binder, which registers callbacks that fetch the arguments, call
 * the method and turn the result into a ScriptValue. The callbacks hold a plain pointer to the
 * context, so the context has to live for as long as the bindings may call them.
 */
#include "meta_model/liveops/quests/script_contexts.h"

#include <string_view>
#include <tuple>

namespace Qel::Lumo::Meta::Model {

namespace {

/// Binds the methods of one context. A parameter's type decides whether an expression may leave it out.
template <class TContext>
struct Binder {
    IScriptBindings& bindings;
    TContext& context;

    template <class TResult>
    void Property(std::string_view name, TResult (TContext::*read)()) const {
        // Captures the address of the context and not the Binder, which is a local of Expose and
        // gone once that returns. The call through the member pointer is virtual, so the derived
        // context answers.
        bindings.Property(name, [target = &context, read] { return ScriptValue((target->*read)()); });
    }

    // TParameters is deduced from the method's signature, so a method has to take its parameters
    // by const reference to be bound.
    template <class TResult, class... TParameters>
    void Operation(std::string_view name, TResult (TContext::*call)(const TParameters&...)) const {
        bindings.Operation(name, [target = &context, call](const ScriptArguments& arguments) {
            // Stays unused when the method takes no parameters, as with WeaponEquipped.
            [[maybe_unused]] std::size_t next = 0;
            // Braces fix the order in which the arguments are taken.
            const std::tuple<TParameters...> values{Argument<TParameters>(arguments, next++)...};
            return ScriptValue(std::apply([&](const auto&... value) { return (target->*call)(value...); }, values));
        });
    }

    template <class T>
    static T Argument(const ScriptArguments& arguments, std::size_t index) {
        // A Filter is a Maybe and is fetched as optional, while the std::string of LeagueReached
        // is fetched as required.
        if constexpr (IsMaybe<T>) {
            return arguments.Optional(index);
        } else {
            return arguments.Required(index);
        }
    }
};

} // namespace

void IQuestLifecycleContext::Expose(IScriptBindings& bindings) {
    using Self = IQuestLifecycleContext;
    const Binder<Self> bind{bindings, *this};
    // Expressions refer to these strings, so changing one breaks the expressions that use it,
    // whereas the C++ method can be renamed without touching them.
    bind.Property("AccountLevel", &Self::AccountLevel);
    bind.Property("DaysSincePlayerCreated", &Self::DaysSincePlayerCreated);
    bind.Operation("FactionLevel", &Self::FactionLevel);
    bind.Operation("IsQuestCompleted", &Self::IsQuestCompleted);
    bind.Operation("IsGrantedQuestCompleted", &Self::IsGrantedQuestCompleted);
    bind.Operation("IsContentUnlocked", &Self::IsContentUnlocked);
    bind.Operation("HasContent", &Self::HasContent);
    bind.Operation("IsFactionUnlocked", &Self::IsFactionUnlocked);
    bind.Operation("IsOfferCompleted", &Self::IsOfferCompleted);
    bind.Operation("HadSubscription", &Self::HadSubscription);
}

void IQuestCounterContext::Expose(IScriptBindings& bindings) {
    using Self = IQuestCounterContext;
    const Binder<Self> bind{bindings, *this};
    bind.Property("GamePlayed", &Self::GamePlayed);
    bind.Property("GameWon", &Self::GameWon);
    bind.Property("GameFinished", &Self::GameFinished);
    bind.Property("GameEarlyResults", &Self::GameEarlyResults);
    bind.Property("GameFinishedWithEarlyResults", &Self::GameFinishedWithEarlyResults);
    bind.Property("Mvp", &Self::Mvp);
    bind.Operation("WeaponBought", &Self::WeaponBought);
    bind.Operation("WeaponUpgraded", &Self::WeaponUpgraded);
    bind.Operation("WeaponEquipped", &Self::WeaponEquipped);
    bind.Operation("CharacterBought", &Self::CharacterBought);
    bind.Operation("CharacterUpgraded", &Self::CharacterUpgraded);
    bind.Operation("CharacterEquipped", &Self::CharacterEquipped);
    bind.Operation("LootBoxBought", &Self::LootBoxBought);
    bind.Operation("LeagueReached", &Self::LeagueReached);
    bind.Operation("PlayedFaction", &Self::PlayedFaction);
    bind.Operation("Kills", &Self::Kills);
    bind.Operation("Damage", &Self::Damage);
    bind.Operation("KillAssists", &Self::KillAssists);
    bind.Operation("CapturedBeacons", &Self::CapturedBeacons);
    bind.Operation("NeutralizedBeacons", &Self::NeutralizedBeacons);
}

} // namespace Qel::Lumo::Meta::Model
