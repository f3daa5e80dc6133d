#pragma once

#include "ecs_world/fwd.h"
#include "platform/scene/scene_component.h"
#include "shared/foundation/identities.h"
#include "shared/namespaces.h"

namespace Qel::Lumo::Shared {

class ITimeService;
struct ClientGameBuilder;
struct ServerGamePipeline;

/// On the root of a template or map object: gives its entity a memory of its attackers.
class AgroDescription final : public SceneComponent {
public:
    float agroWindowSizeSeconds = 20;
    std::uint32_t agroWindowSections = 5;
    float agroDistance = 100;

    void Describe(Fields& fields) override;
};

namespace AgroClientGameModule {

void Init(ClientGameBuilder& builder);

}

/// An entity with an agro description remembers who has hurt it lately. Clients read that to choose a bot's target.
namespace AgroServerGameModule {

void Init(Contexts& contexts, const ITimeService& time, ServerGamePipeline& pipeline);

}

/// `now` is the room's time in seconds.
namespace AgroUtils {

void AddAgro(ServerEntity& victim, const Contexts& contexts, RukEntityId sourceId, int agroAmount, float now);
/// Forgets what has left the window of one agro entry, and destroys the entry when that is all or its holder is gone.
void RemoveObsoleteAgro(ServerEntity& entry, const Contexts& contexts, float now);

} // namespace AgroUtils

} // namespace Qel::Lumo::Shared
