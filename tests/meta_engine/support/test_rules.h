#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "base/task.h"
#include "meta_engine/model/snapshots.h"
#include "meta_engine/server/meta_rules.h"

namespace Qel::Testing {

inline const Meta::Engine::Currency Gold("gold");

/// Credits gold, and then throws if it is told to. An amount of 0 changes nothing.
struct EarnCommand : Meta::Engine::ICommand {
    static constexpr std::string_view FullName = "Qel.Testing.EarnCommand";

    int Amount = 0;
    bool ThenFail = false;

    void Describe(Fields& fields) {
        fields("Amount", Amount);
        fields("ThenFail", ThenFail);
    }
};

inline EarnCommand Earn(int amount, bool thenFail = false) {
    return {{}, amount, thenFail};
}

/// The default handlers, and that of `EarnCommand`.
std::shared_ptr<Meta::Engine::MetaRules> TestRules();

/// Blueprints "item0", "item1" and so on, whose texts do not compress.
Meta::Engine::GameConfig TestConfig(int blueprintsCount = 3);

inline int GoldOf(const Meta::Engine::PlayerSnapshot& player) {
    return player.Wallet().Get(Gold);
}

/// The whole state as a text, whatever the order of its entries.
std::string Dump(const Meta::Engine::PlayerSnapshot& player);

/// The result of a task that another thread completes. One that hangs fails the test instead.
template <class T>
T Await(const Task<T>& task) {
    if (!task.Wait(TimeSpan::FromSeconds(60))) {
        throw std::runtime_error("The task did not complete");
    }
    return task.Result();
}

} // namespace Qel::Testing
