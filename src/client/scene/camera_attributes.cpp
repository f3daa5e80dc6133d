/*
 * Stores the camera's named values and decides which influences may act on them. `AddInfluence`
 * registers an influence as active or waiting, and `Execute` steps the active ones. A removal
 * request only marks an influence, which ends when it calls `Complete`; the next `Execute` takes
 * it out and hands its attribute to the waiting influence with the highest priority. Times are
 * read from the container's own clock, which advances at the end of `Execute`.
 */
#include "client/scene/camera_attributes.h"

#include "base/format.h"
#include "platform/scene/ref.h"
#include "shared/foundation/lumo_exception.h"

namespace Qel::Lumo::Client {

// Works only after `AddInfluence` has set `_container`, so the constructor of an influence must
// not call it.
const CameraReferences& CameraInfluence::References() const {
    return _container->References();
}

float AttributeContainer::GetAttributeValue(std::string_view name) const {
    const auto found = _attributes.find(name);
    if (found == _attributes.end()) {
        throw KeyNotFoundException(Format("The camera has no attribute '{0}'.", name));
    }
    return found->second;
}

void AttributeContainer::SetAttributeValue(std::string_view name, float value) {
    if (const auto found = _attributes.find(name); found != _attributes.end()) {
        found->second = value;
    } else {
        _attributes.emplace(name, value);
    }
}

bool AttributeContainer::IsClaimed(std::string_view name) const {
    return std::ranges::any_of(_registered, [&](const Registration& one) { return one.influence->_attribute == name; });
}

int AttributeContainer::AddInfluence(std::unique_ptr<CameraInfluence> influence) {
    influence->_container = this;
    Registration& added = _registered.emplace_back(Registration{_nextId++, std::move(influence), _time});
    const CameraInfluence& newcomer = *added.influence;

    // The newcomer is still inactive here, so the search cannot find it. Against a holder of
    // priority 5, a newcomer of 5 waits and one of 7 takes over; one without a priority skips the
    // contest.
    if (Registration* rival = newcomer._priority ? FindActive(newcomer._attribute) : nullptr) {
        const CameraInfluence& holder = *rival->influence;
        if (!holder._priority) {
            throw LumoException(
                Format("AttributeContainer. Try add influence: {0},but {1} is not IPrioritizedCameraInfluence",
                       ReadableName(typeid(newcomer)), ReadableName(typeid(holder))));
        }
        if (*holder._priority >= *newcomer._priority) {
            return added.id;
        }
        rival->active = false;
    }
    added.active = true;
    return added.id;
}

void AttributeContainer::RequestRemoveInfluence(int influenceId) {
    const auto found = std::ranges::find(_registered, influenceId, &Registration::id);
    // Only the first request is stamped, as a later one would start the exit time again.
    if (found != _registered.end() && !found->influence->RemoveProcess()) {
        found->influence->_timeRemoveRequest = found->influence->_time;
    }
}

void AttributeContainer::Execute(float deltaTime) {
    _dropped.clear();
    for (Registration& registration : _registered) {
        CameraInfluence& influence = *registration.influence;
        if (influence._completed) {
            // Moving empties the pointer, by which the erase below finds the entry. `_dropped`
            // keeps the influence alive, because the election still needs its attribute name.
            _dropped.push_back(std::move(registration));
        }
    }
    std::erase_if(_registered, [](const Registration& one) { return one.influence == nullptr; });

    for (const Registration& registration : _registered) {
        CameraInfluence& influence = *registration.influence;
        influence._time = _time - registration.timeCreated;
        if (registration.active) {
            // An influence that was overtaken and is later elected again is not entered a second
            // time.
            if (!std::exchange(influence._entered, true)) {
                influence.CustomEnter();
            }
            influence.CustomExecute(deltaTime);
        }
    }

    // Elected after the steps, so a successor first acts in the following `Execute`.
    for (const Registration& dropped : _dropped) {
        ElectSuccessor(dropped.influence->_attribute);
    }
    _time += deltaTime;
}

AttributeContainer::Registration* AttributeContainer::FindActive(std::string_view attribute) {
    const auto found = std::ranges::find_if(
        _registered, [&](const Registration& one) { return one.active && one.influence->_attribute == attribute; });
    return found != _registered.end() ? &*found : nullptr;
}

void AttributeContainer::ElectSuccessor(std::string_view attribute) {
    Registration* best = nullptr;
    for (Registration& candidate : _registered) {
        const CameraInfluence& influence = *candidate.influence;
        // Strictly greater, so that among equals the one added first wins.
        if (influence._priority && influence._attribute == attribute &&
            (best == nullptr || influence._priority > best->influence->_priority)) {
            best = &candidate;
        }
    }
    if (best != nullptr) {
        best->active = true;
    }
}

} // namespace Qel::Lumo::Client
