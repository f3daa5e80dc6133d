#pragma once

// The members of `Context` that only its explicit instantiations need. Kept apart, since defining them instantiates
// smart pointers in every file that includes the context.

#include <memory>

#include "ecs_world/context.h"

namespace Qel::Lumo::Shared {

template <class E>
std::unique_ptr<Entity> Context<E>::MakeEntity() const {
    return std::make_unique<E>();
}

template <class E>
std::unique_ptr<GroupBase> Context<E>::MakeGroup(const MatcherRule& rule) {
    return std::make_unique<Group<E>>(*this, rule);
}

template <class E>
void Context<E>::Raise(LifeEvent event, Entity& entity) {
    (event == LifeEvent::Created ? OnEntityCreated : OnEntityWillBeDestroyed).Raise(static_cast<E&>(entity));
}

template <class E>
void Context<E>::RemoveListeners() {
    OnEntityCreated.Clear();
    OnEntityWillBeDestroyed.Clear();
}

} // namespace Qel::Lumo::Shared
