#pragma once

#include "base/enum_names.h"
#include "base/maybe.h"
#include "ecs_world/fwd.h"
#include "platform/math/vector.h"
#include "shared/foundation/identities.h"
#include "shared/namespaces.h"
#include "shared/targeting/visibility.h"

namespace Qel::Lumo::Shared {

enum class AiTargetResolver { NearestVisible, HighestAgro, None };
QEL_ENUM_NAMES(AiTargetResolver, NearestVisible, HighestAgro, None);

/// Whom a seeker could attack within a radius, allies included.
///
/// `NearestVisible` gives what its tracker sees, and despite its name the farthest first. `HighestAgro` gives those who
/// have hurt it lately, the worst first.
std::vector<ClientEntity*> ResolveTargets(AiTargetResolver resolver, const Contexts& contexts,
                                          const ClientEntity& seeker, float seekRadius);

/// The first enemy with a view among the `NearestVisible` targets, or null.
ClientEntity* FindVisibleEnemy(const Contexts& contexts, const ClientEntity& seeker, float seekRadius);

/// False for a seeker without a tracker.
bool Sees(const ClientEntity& seeker, RukEntityId targetId);
/// The entity's first aim point, else its position.
Vector3 MainAimPoint(const ClientEntity& target);
/// Aims the seeker and its weapons at the least preferred point of the target that it sees, else at the main one.
void AimAtVisiblePoint(ClientEntity& seeker, ClientContext& client, const ClientEntity& target);

namespace AiCheckLineOfSightUtils {

/// The target's visible pivot of highest priority, when the bot's tracker sees it within `viewDistance` of the bot and
/// inside `fov` as seen from `eye`. The angles limit only how far above and to the right of the eye's axis it may be.
Maybe<ResoledVisibilityPivot> CheckVisibility(const ClientEntity& bot, const SceneObject& eye,
                                              const ClientEntity& target, float viewDistance, const Fov& fov);

} // namespace AiCheckLineOfSightUtils

/// A region to which a bot's targets are limited.
class IInsideAreaChecker {
public:
    virtual ~IInsideAreaChecker() = default;
    virtual bool IsInside(Vector3 position) const = 0;
};

} // namespace Qel::Lumo::Shared
