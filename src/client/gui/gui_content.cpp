/*
 * Registers the GUI's classes with the given ContentTypes, each under a string name. Classes of
 * the core, the registry and the views are added here directly, and the view components come from
 * one function per kind, so AddGuiContent is the single entry point.
 */
#include "client/gui/gui_content.h"

#include "client/gui/binding/componented_view.h"
#include "client/gui/components/segmented_hp_bar.h"
#include "client/gui/core/ui_visualizer.h"
#include "client/gui/registry/player_icon_provider.h"
#include "client/gui/registry/view_resolver.h"
#include "client/gui/registry/window_manager.h"

namespace Qel::Lumo::Client {

void AddGuiContent(ContentTypes& types) {
    // The name is passed as a string of its own, so renaming the class leaves it unchanged. In
    // this list the two are spelt alike.
    types.Add<BaseWindow>("BaseWindow");
    types.Add<EmptyView>("EmptyView");
    types.Add<GuiComponentedView>("GuiComponentedView");
    types.Add<GuiComponentedViewWithFactory>("GuiComponentedViewWithFactory");
    types.Add<GuiOverrideConfig>("GuiOverrideConfig");
    types.Add<GuiViewComponentContainer>("GuiViewComponentContainer");
    types.Add<GuiViewComponentSegmentedHpBar>("GuiViewComponentSegmentedHpBar");
    types.Add<PlayerIconConfig>("PlayerIconConfig");
    types.Add<UiSceneObjectReferences>("UiSceneObjectReferences");
    types.Add<ViewFactoryForComponents>("ViewFactoryForComponents");
    types.Add<WindowManager>("WindowManager");
    types.Add<WindowsPackSettings>("WindowsPackSettings");

    // Each function adds a group of its own. A new class of such a group needs a line there, and a
    // new group needs a declaration in the header and a call here.
    AddActivationComponents(types);
    AddAnimatorComponents(types);
    AddClickComponents(types);
    AddEffectComponents(types);
    AddHitDirectionComponents(types);
    AddImageComponents(types);
    AddInnerViewComponents(types);
    AddInputComponents(types);
    AddKitWidgets(types);
    AddLocalizers(types);
    AddScreenFitters(types);
    AddScrollComponents(types);
    AddSkeletalComponents(types);
    AddStateComponents(types);
    AddTabComponents(types);
    AddTextComponents(types);
    AddTransformComponents(types);
    AddTriggerComponents(types);
    AddTweenComponents(types);
}

} // namespace Qel::Lumo::Client
