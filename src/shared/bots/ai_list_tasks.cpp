/*
 * Looks up the entity whose id is in the input variable and writes its client-side position to the
 * output variable.
 */
#include "shared/bots/ai_list_tasks.h"

#include "shared/physics/transform_components.h"

namespace Qel::Lumo::Shared {

void AiPositionTask::Describe(Fields& fields) {
    fields.Required(_inField, _in);
    fields.Required("outPosition", _outPosition);
}

TaskStatus AiPositionTask::OnEcsActionUpdate() {
    const ClientEntity* entity = client().FindEntity(_in.Value());
    if (!entity || !entity->hasPosition()) {
        return TaskStatus::Failure;
    }
    // Reached only on success, so a failed lookup leaves the previous position in place.
    _outPosition.SetValue(entity->position().value);
    return TaskStatus::Success;
}

} // namespace Qel::Lumo::Shared
