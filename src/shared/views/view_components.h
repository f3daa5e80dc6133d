#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "base/handle.h"
#include "base/task.h"
#include "platform/math/vector.h"
#include "shared/foundation/faction_type.h"
#include "shared/foundation/hierarchy_id.h"
#include "shared/foundation/identities.h"
#include "shared/foundation/resource_holder.h"
#include "shared/wire/wire_fwd.h"

namespace Qel::Platform {
class Material;
class SceneObject;
} // namespace Qel::Platform

namespace Qel::Lumo::Shared {

class HierarchyLocator;
class IAnimatorStateView;
class IResourceContextManager;
class IViewController;

/// The template from which the entity's view is made.
struct AssetComponent {
    std::string Name;
    std::string Group;
    bool createAsync = false;
};

/// The entity's view, once made.
struct ViewComponent {
    Handle<IViewController> Controller;
};

/// A view that is still loading.
struct ViewControllerLoadingRequestComponent {
    RukEntityId entityId;
    Task<Handle<IViewController>> loadingTask;
};

/// Keeps the template of the entity's view loaded: the view service gives `holder` back to `manager` when it destroys
/// a view that is not pooled, or when the entity goes.
struct ResourceHolderComponent {
    IResourceContextManager* manager = nullptr;
    ResourceHolder holder;
};

/// The view stays when the views of the entity's parent are removed.
struct DisableRemoveViewWithParent {};

/// Asks to put the entity's view under a node of another entity's view.
struct MountRequestComponent {
    RukEntityId rootEntityId;
    HierarchyId nodeId;
    HierarchyNodeTag nodeTag{};
};

/// Where an ability sits on its robot's view.
struct MountPointComponent {
    Handle<SceneObject> pivot;
};

/// Finds the named nodes of the battle scene.
struct HierarchyLocatorComponent {
    std::shared_ptr<HierarchyLocator> locator;
};

/// The faction of a shown robot.
struct FactionComponent {
    FactionType faction{};
};

/// Animates one value of a material from `from` to `to` over `time` seconds, eased by `func`.
struct MaterialFloatComponent {
    std::shared_ptr<Material> material;
    std::string idProperty;
    float from = 0;
    float to = 0;
    float time = 0;
    float currentTime = 0;
    std::function<float(float)> func;
};

/// The animator that plays the entity's state commands, and the last command it took.
struct AnimatorStateViewComponent {
    Handle<IAnimatorStateView> view;
    std::uint32_t lastAppliedCommandIdx = 0;
};

/// The last animator state command: which state, at what battle time, and its running number.
struct AnimatorStateViewControllerComponent {
    int stateHash = 0;
    float setTime = 0;
    std::uint32_t commandIdx = 0;

    void DescribeWire(WireLayout& wire);
};

/// The health bar is shown even when the player does not aim at the entity.
struct AlwaysShowHpBarComponent {};

/// The view has the plain health bar.
struct HudCommonHpBarComponent {};

/// The view has a health bar with a passive shield segment.
struct HudHpWithShieldBarComponent {};

/// The view has the bar of an active shield.
struct HudShieldHpBarComponent {};

/// A live visual effect, counted against the cap of its name.
struct VfxComponent {
    std::string asset;
};

/// Asks for a visual effect, which follows `sceneObject` if there is one.
struct VfxRequest {
    std::string effectName;
    Vector3 position;
    Vector3 normal;
    Handle<SceneObject> sceneObject;
};

} // namespace Qel::Lumo::Shared
