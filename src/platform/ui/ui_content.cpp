/*
 * Binds the UI's component types to the names that content gives them, and the theme's file to a
 * check of its icons.
 */
#include "platform/ui/ui_content.h"

#include "platform/assets/assets.h"
#include "platform/ui/canvas.h"
#include "platform/ui/controls/dropdown.h"
#include "platform/ui/controls/input_field.h"
#include "platform/ui/controls/joystick.h"
#include "platform/ui/controls/scroll_view.h"
#include "platform/ui/image.h"
#include "platform/ui/label.h"
#include "platform/ui/layout_groups.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/theme.h"
#include "platform/ui/ui_system.h"

namespace Qel::Platform {
namespace {

void CheckTheme(Assets& assets, const std::string&) {
    for (const auto& [name, alias] : Theme::Load(assets).icons) {
        // Throws at the first name that leads to no icon, so the names after it go unchecked. An
        // empty name passes.
        assets.World().Get<UiSystem>().RequireIcon(name);
    }
}

} // namespace

void AddUiContent(ContentTypes& types) {
    types.AddFormat(Theme::File, CheckTheme);
    // Content depends on these strings, not on the class names: `RectTransform` goes by "Rect" and
    // `RowLayout` by "Row", so a class can be renamed without touching content.
    types.Add<Canvas>("Canvas");
    types.Add<CanvasGroup>("CanvasGroup");
    types.Add<RectTransform>("Rect");
    types.Add<RowLayout>("Row");
    types.Add<ColumnLayout>("Column");
    types.Add<GridLayout>("Grid");
    types.Add<Mask>("Mask");
    types.Add<Image>("Image");
    types.Add<Icon>("Icon");
    types.Add<Label>("Label");
    types.Add<Button>("Button");
    types.Add<Toggle>("Toggle");
    types.Add<Slider>("Slider");
    types.Add<Scrollbar>("Scrollbar");
    types.Add<ScrollView>("ScrollView");
    types.Add<Dropdown>("Dropdown");
    types.Add<InputField>("InputField");
    types.Add<Joystick>("Joystick");
}

} // namespace Qel::Platform
