/*
 * Builds the error for a key that is already taken; the message names the entity holding it, not
 * the newcomer.
 */
#include "ecs_world/entity_index.h"

#include "base/format.h"
#include "ecs_world/ecs_exception.h"

namespace Qel::Lumo::Shared {

void EntityIndex::ThrowDuplicate(const Entity& holder) const {
    throw EcsException(Format("{0} already has this key in the index '{1}'!", holder.ToString(), _name),
                       "A primary index allows only one entity for a key.");
}

} // namespace Qel::Lumo::Shared
