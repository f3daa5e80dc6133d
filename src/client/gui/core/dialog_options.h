#pragma once

#include <any>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "base/enum_names.h"
#include "shared/namespaces.h"

namespace Qel::Lumo::Client {

/// Each layer has a root of its own in the canvas. The root template gives their drawing order.
enum class UILayers : std::int32_t {
    Screen,
    Dialog,
    Modal,
    Tutorial,
    Loading,
    Error,
    Widget,
    System,
    Squad,
    PreScreen,
    PostScreen,
    PreDialog,
    PostDialog,
};
QEL_ENUM_NAMES(UILayers, Screen, Dialog, Modal, Tutorial, Loading, Error, Widget, System, Squad, PreScreen, PostScreen,
               PreDialog, PostDialog);

enum class ShowDialogMode : std::int32_t { Cascade, HidePrevious };

/// How a dialog is shown. `ShowDialogMode::HidePrevious` hides the views beneath it while it is open;
/// `CloseAllOtherDialogs` is only recorded: no dialog closes another.
struct ShowDialogOptions {
    constexpr explicit ShowDialogOptions(UILayers layer, bool blockOtherArea = true, bool fadeBackground = true)
        : Layer(layer), BlockOtherArea(blockOtherArea), FadeBackground(fadeBackground) {}

    ShowDialogMode Mode = ShowDialogMode::Cascade;
    UILayers Layer;
    bool BlockOtherArea;
    bool FadeBackground;
    bool CloseAllOtherDialogs = false;

    static const ShowDialogOptions DefaultScreenOption, ScreenOptionWithInputBlock, DefaultDialogOption,
        DialogWithoutFade, DefaultLoadingOption, ErrorOption, ErrorWidget, ModalDialog;
};

inline constexpr ShowDialogOptions ShowDialogOptions::DefaultScreenOption{UILayers::Screen, false, false};
inline constexpr ShowDialogOptions ShowDialogOptions::ScreenOptionWithInputBlock{UILayers::Screen, true, false};
inline constexpr ShowDialogOptions ShowDialogOptions::DefaultDialogOption{UILayers::Dialog, true, true};
inline constexpr ShowDialogOptions ShowDialogOptions::DialogWithoutFade{UILayers::Dialog, true, false};
inline constexpr ShowDialogOptions ShowDialogOptions::DefaultLoadingOption{UILayers::Loading, true, false};
inline constexpr ShowDialogOptions ShowDialogOptions::ErrorOption{UILayers::Error, true, false};
inline constexpr ShowDialogOptions ShowDialogOptions::ErrorWidget{UILayers::Error, false, false};
inline constexpr ShowDialogOptions ShowDialogOptions::ModalDialog{UILayers::Modal, true, true};

/// Names the template of a view. `GuiMap` has the paths of all screens and dialogs.
class ViewDescription {
public:
    ViewDescription() = default;
    ViewDescription(const char* path) : _pathToTemplate(path) {}
    explicit ViewDescription(std::string path) : _pathToTemplate(std::move(path)) {}

    const std::string& PathToTemplate() const { return _pathToTemplate; }
    bool operator==(const ViewDescription&) const = default;

private:
    std::string _pathToTemplate;
};

/// Base of what a controller fills and its view shows. The two share its ownership.
class ViewModelGuiBase {
public:
    virtual ~ViewModelGuiBase() = default;
};

/// Base of the game's view models.
class GuiModelShooterBase : public ViewModelGuiBase {};

/// Base of what the maker of a controller hands to it.
struct GUIControllerInitialParams {
    virtual ~GUIControllerInitialParams() = default;
};

/// Base of what the maker of a view hands to it.
struct GUIViewInitialParams {
    virtual ~GUIViewInitialParams() = default;
};

/// Parameters by name.
struct GuiControllerSimpleParams final : GUIControllerInitialParams {
    explicit GuiControllerSimpleParams(std::map<std::string, std::any> data) : Data(std::move(data)) {}

    std::map<std::string, std::any> Data;
};

/// Parameters by position.
struct GuiViewSimpleParams final : GUIControllerInitialParams {
    explicit GuiViewSimpleParams(std::vector<std::any> data) : Data(std::move(data)) {}

    std::vector<std::any> Data;
};

/// What a dialog may be given besides its template. Without a model it gets a new one.
struct DialogArguments {
    std::shared_ptr<ViewModelGuiBase> model = {};
    std::shared_ptr<GUIControllerInitialParams> controllerInitParams = {};
    std::shared_ptr<GUIViewInitialParams> viewInitParams = {};
};

} // namespace Qel::Lumo::Client
