#pragma once

#include "client/app/states/application_state.h"

namespace Qel::Lumo::Client {

/// Adds the services of the working phase, and goes on at once.
class StartApplicationState final : public BaseApplicationState {
public:
    explicit StartApplicationState(ApplicationContainer& app) : BaseApplicationState(app) {}

private:
    void CustomEnter() override;
};

/// Where the application stays once it has started. Loading, matchmaking and battles are states of its inner machine.
class WorkingApplicationState final : public BaseApplicationState {
public:
    explicit WorkingApplicationState(ApplicationContainer& app) : BaseApplicationState(app) {}

    const Fsm& InnerMachine() const { return *_innerFsm; }

private:
    void CustomEnter() override;
    void CustomExit() override;

    bool TryQuickStart() const;

    std::unique_ptr<Fsm> _innerFsm;
};

} // namespace Qel::Lumo::Client
