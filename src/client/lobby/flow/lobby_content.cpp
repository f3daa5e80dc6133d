/*
 * Registers the lobby's scene and screen types in one ContentTypes registry, pairing each C++ type
 * with a string name. Types listed here are added directly, while three helpers add the tutorial,
 * attention marker and reward view groups to the same registry.
 */
#include "client/lobby/flow/lobby_content.h"

#include "client/lobby/flow/hangar_model.h"
#include "client/lobby/flow/main_screen_state.h"
#include "client/lobby/guidance/attention_marker_id_tracker.h"
#include "client/lobby/guidance/attention_markers.h"
#include "client/lobby/guidance/content_highlight.h"
#include "client/lobby/guidance/meta_tutorial_actions.h"
#include "client/lobby/guidance/narrator.h"
#include "client/lobby/hangar/meta_view_components.h"
#include "client/lobby/hangar/shop_scene.h"
#include "client/screens/reward_view_descriptions.h"

namespace Qel::Lumo::Client {

// One line a type.
void AddLobbyContent(ContentTypes& types) {
    // The name is written out apart from the type, so renaming a class does not change its string;
    // the two have to be kept in step by hand.
    types.Add<ContentHighlight>("ContentHighlight");
    types.Add<HangarSceneReferences>("HangarSceneReferences");
    types.Add<MainScreenSceneReferences>("MainScreenSceneReferences");
    types.Add<ShopItemViewSettings>("ShopItemViewSettings");
    types.Add<ShopSceneReferences>("ShopSceneReferences");
    types.Add<StaticIdTracker>("StaticIdTracker");
    types.Add<UpgradeSceneReferences>("UpgradeSceneReferences");
    types.Add<NarratorAnchor>("NarratorAnchor");
    // These helpers keep their own lists, so a type absent here may still be registered through
    // one of them.
    AddMetaTutorialTasks(types);
    AddAttentionMarkerContent(types);
    AddRewardViewContent(types);
    // The hangar's objects:
    types.Add<ItemIdContainer>("ItemIdContainer");
    types.Add<MetaEntityReference>("MetaEntityReference");
    types.Add<MetaResourceHolderComponent>("MetaResourceHolderComponent");
    types.Add<MetaViewEntity>("MetaViewEntity");
    types.Add<MetaViewPivotContainer>("MetaViewPivotContainer");
    types.Add<SlotContainer>("SlotContainer");
    types.Add<TagsContainer>("TagsContainer");
}

} // namespace Qel::Lumo::Client
