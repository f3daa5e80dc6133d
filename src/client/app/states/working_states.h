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

/// Where the game begins, and where leaving a battle leads. There is no lobby and no tutorial, so the first visit
/// unlocks everything and asks for a battle, and coming back quits.
class HomeState final : public BaseApplicationState {
public:
    explicit HomeState(ApplicationContainer& app) : BaseApplicationState(app) {}

private:
    void CustomEnter() override;

    bool _wasVisited = false;
};

} // namespace Qel::Lumo::Client
