#pragma once

namespace Qel::Lumo::Shared {

/// The names of the events that have happened in a scripted battle. Its script and its bots wait for each other by
/// them.
class TutorialEventsHistory {
public:
    void InvokeEvent(std::string name) { _events.insert(std::move(name)); }
    bool HasEvent(const std::string& name) const { return _events.contains(name); }

private:
    std::unordered_set<std::string> _events;
};

} // namespace Qel::Lumo::Shared
