/*
 * Checks a requested change to an entity and passes it on to the owning context, which does the
 * actual work on records, indices and groups. Each check comes before the call into the context,
 * so a refused change leaves the entity as it was. The refusals share one message format and
 * differ in their hint.
 */
#include "ecs_world/entity.h"

#include "base/format.h"
#include "ecs_world/context.h"
#include "ecs_world/ecs_exception.h"

namespace Qel::Lumo::Shared {
namespace {

std::string Refusal(const Entity& entity, const char* action, int slot) {
    const auto names = entity.Owner().Info().componentNames;
    // A slot outside the table is shown as "?", so that a bad slot can still be reported.
    const std::string_view name = slot >= 0 && slot < std::ssize(names) ? names[slot] : "?";
    return Format("Cannot {0} component '{1}' at index {2} of {3}!", action, name, slot, entity.ToString());
}

constexpr const char* DestroyedHint = "The entity has already been destroyed.";

} // namespace

void Entity::Destroy() {
    if (!_isEnabled) {
        throw EcsException(Format("Cannot destroy {0}!", ToString()), DestroyedHint);
    }
    _context->DestroyEntity(*this);
}

std::string Entity::ToString() const {
    std::string names;
    for (int slot = _components.NextFrom(0); slot < ComponentMask::Capacity; slot = _components.NextFrom(slot + 1)) {
        names += names.empty() ? "" : ", ";
        names += _context->Info().componentNames[slot];
    }
    return Format("Entity_{0}({1})", _creationIndex, names);
}

void Entity::AddComponent(int slot, void* record) {
    // This comes first because it also proves the slot to be in range for the mask lookup below.
    RequireChangeable("add", slot);
    if (_components.Has(slot)) {
        throw EcsException(Refusal(*this, "add", slot), "The entity already has it: test for it first, or replace it.");
    }
    _context->Attach(*this, slot, record);
}

void Entity::RemoveComponent(int slot) {
    RequireChangeable("remove", slot);
    if (!_components.Has(slot)) {
        ThrowAbsent("remove", slot);
    }
    _context->Detach(*this, slot);
}

// SetFlag calls this only when the value differs from the present state, so neither branch meets a
// component already there or already gone.
void Entity::ChangeFlag(int slot, bool value) {
    if (value) {
        AddComponent(slot);
    } else {
        RemoveComponent(slot);
    }
}

void Entity::Reindex(int slot) {
    const void* record = GetComponent(slot);
    // Checking before updating means that a key held by another entity throws while the indices
    // still have the old one.
    _context->CheckKeys(*this, slot, record);
    _context->UpdateKeys(*this, slot);
}

void Entity::ThrowNoSlot(const ComponentType& type) const {
    _context->Info().ThrowMissing(type);
}

void Entity::ThrowAbsent(const char* action, int slot) const {
    // Reads get here without a test for destruction, so the hint is chosen now.
    throw EcsException(Refusal(*this, action, slot),
                       _isEnabled ? "You should check if the entity has the component first." : DestroyedHint);
}

void Entity::ThrowUnchangeable(const char* action, int slot) const {
    if (!_isEnabled) {
        throw EcsException(Refusal(*this, action, slot), DestroyedHint);
    }
    throw EcsException(Refusal(*this, action, slot), "The context has no such slot.");
}

} // namespace Qel::Lumo::Shared
