/*
 * Declares the entry point that registers the GUI's classes and the functions it calls for each
 * kind of component. A caller needs AddGuiContent alone, since it runs the others on the same
 * ContentTypes.
 */
#pragma once

#include "shared/namespaces.h"

namespace Qel::Platform {
// A forward declaration is enough, because the functions below take the class by reference.
class ContentTypes;
}

namespace Qel::Lumo::Client {

/// The views, view components, widgets and settings of the GUI.
void AddGuiContent(ContentTypes& types);

// Its parts, each beside the classes that it adds.
void AddActivationComponents(ContentTypes& types);
void AddAnimatorComponents(ContentTypes& types);
void AddClickComponents(ContentTypes& types);
void AddEffectComponents(ContentTypes& types);
void AddHitDirectionComponents(ContentTypes& types);
void AddImageComponents(ContentTypes& types);
void AddInnerViewComponents(ContentTypes& types);
void AddInputComponents(ContentTypes& types);
void AddKitWidgets(ContentTypes& types);
void AddLocalizers(ContentTypes& types);
void AddScreenFitters(ContentTypes& types);
void AddScrollComponents(ContentTypes& types);
void AddSkeletalComponents(ContentTypes& types);
void AddStateComponents(ContentTypes& types);
void AddTabComponents(ContentTypes& types);
void AddTextComponents(ContentTypes& types);
void AddTransformComponents(ContentTypes& types);
void AddTriggerComponents(ContentTypes& types);
void AddTweenComponents(ContentTypes& types);

} // namespace Qel::Lumo::Client
