/*
 * Registers the client's core components and records by name, and its localization files by
 * folder, in the table that the caller passes in.
 */
#include "client/core/core_content.h"

#include "client/core/localization/content_text_tables.h"
#include "client/core/resources/cache_rules.h"
#include "client/core/routines/scene_time_providers.h"
#include "client/core/utils/scene_utils.h"
#include "shared/foundation/resource_paths.h"
#include "shared/foundation/test_environment.h"

namespace Qel::Lumo::Client {

void AddCoreContent(ContentTypes& types) {
    // The name is a string of its own, so renaming the class does not change it.
    types.Add<CachedResourceComponent>("CachedResourceComponent");
    types.Add<ItemCacheConfigContainer>("ItemCacheConfigContainer");
    types.Add<NonCacheResourceComponent>("NonCacheResourceComponent");
    types.Add<ResourceBehaviour>("ResourceBehaviour");
    types.Add<ResourcesGroupDescription>("ResourcesGroupDescription");
    types.Add<SceneComponentFixedStepTimeProvider>("SceneComponentFixedStepTimeProvider");
    types.Add<SceneComponentLateFrameTimeProvider>("SceneComponentLateFrameTimeProvider");
    types.Add<SceneComponentTimeProvider>("SceneComponentTimeProvider");
    types.Add<ScrollBordersController>("ScrollBordersController");
    types.Add<TestEnvironment>("TestEnvironment");
    // Unlike the entries above, this one ties a folder to a check function, which is handed over
    // here and not called.
    types.AddFormat(std::string(ManagerLocalization::LocalizationFolder), CheckLocalizationFile);
}

} // namespace Qel::Lumo::Client
