#pragma once

#include <vector>

#include "ecs_world/fwd.h"

namespace Qel::Lumo::Shared {

enum class InputType { Computer, Mobile };

/// How the player controls this battle.
struct InputConfig {
    Shared::InputType InputType = InputType::Computer;
};

/// A source of one-off requests from the player, such as a click on the spawn panel.
class IInputEventsProvider {
public:
    virtual ~IInputEventsProvider() = default;

    /// Creates one input entity for each pending event.
    virtual void PollEventsTo(InputContext& input) = 0;
};

/// Polls several providers, which outlive it, in the order they were added.
class InputEventsComposition final : public IInputEventsProvider {
public:
    void Add(IInputEventsProvider& provider) { _providers.push_back(&provider); }

    void PollEventsTo(InputContext& input) override {
        for (IInputEventsProvider* provider : _providers) {
            provider->PollEventsTo(input);
        }
    }

private:
    std::vector<IInputEventsProvider*> _providers;
};

} // namespace Qel::Lumo::Shared
