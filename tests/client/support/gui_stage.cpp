/*
 * Builds a working GUI in a test's own scene and offers checks on what it shows. Construction
 * installs the content, then binds errors, routines, resources, localization and sound in a
 * container, and lastly creates the GUI manager from them. Tests open views through that manager,
 * let frames pass and look up parts of the current view. The free functions walk an object tree
 * and return readable lines for each problem found, so an empty list means nothing was found.
 * Resource requests pass through a wrapper that records which scene templates are still out.
 */
#include "client/support/gui_stage.h"

#include <cstdlib>

#include "client/core/core_content.h"
#include "client/core/localization/content_text_tables.h"
#include "client/core/resources/resources_context_manager.h"
#include "client/core/routines/scene_time_providers.h"
#include "client/gui/binding/componented_view.h"
#include "client/gui/gui_content.h"
#include "platform/content/platform_content.h"
#include "platform/input/screen.h"
#include "platform/services/preferences.h"
#include "platform/ui/canvas.h"
#include "platform/ui/image.h"
#include "platform/ui/label.h"
#include "platform/ui/rect_transform.h"

namespace Qel::Lumo::Client {
namespace {

/// The game's resource contexts, with a ledger of the templates that are out.
class WatchedResources final : public IResourceContextManager {
public:
    // The contexts are made from `_system`, so that member has to be declared, and thus built,
    // before `_contexts`.
    WatchedResources(Assets& assets, IProcessAggregatorsFactory& aggregators, std::set<int>& held)
        : _system(assets, aggregators), _contexts(MakeGameResourceContexts(_system, assets, aggregators)), _held(held) {
    }

    ResourceHolder Request(const AssetQuery& query, std::string_view context) override {
        // The request goes first, so one that throws leaves no entry in the ledger.
        const ResourceHolder holder = _contexts->Request(query, context);
        if (query.kind.isSceneObject) {
            _held.insert(holder.Id());
        }
        return holder;
    }

    void ReleaseAssetHolder(const ResourceHolder& holder) override {
        // Erasing an id that was not recorded does nothing, so holders of other kinds need no
        // check here.
        _held.erase(holder.Id());
        _contexts->ReleaseAssetHolder(holder);
    }

    void RegisterContext(std::unique_ptr<IResourcesContext> context) override {
        _contexts->RegisterContext(std::move(context));
    }
    std::shared_ptr<ILoadingOperation> DownloadContext(std::string_view id) override {
        return _contexts->DownloadContext(id);
    }
    void ReleaseContext(std::string_view id) override { _contexts->ReleaseContext(id); }
    bool ContextIsDownload(std::string_view id) const override { return _contexts->ContextIsDownload(id); }

private:
    ResourceSystem _system;
    std::unique_ptr<IResourceContextManager> _contexts;
    // Belongs to the stage, which declares it before the container that owns this object, so the
    // set is still there while the container is torn down.
    std::set<int>& _held;
};

} // namespace

std::vector<std::string> UnboundIds(const SceneObject& root) {
    std::vector<std::string> ids;
    // Inactive parts are included, so a wrong id in a hidden panel is reported too.
    for (const auto* component : root.FindAllInChildren<IGuiViewComponent>(Inactive::Include)) {
        if (!component->IsBound()) {
            ids.push_back(component->Object().Path() + ": " + component->ID());
        }
    }
    return ids;
}

// Gathers the bound ids of the whole tree first, then lists the model's keys that are not among
// them. One bound view anywhere is enough: with keys "a" and "b" and only "a" bound, the result is
// the root's path followed by ": b".
std::vector<std::string> UnshownIds(const SceneObject& root, const ModelsComponentContainer& model) {
    std::set<std::string> bound;
    for (const auto* component : root.FindAllInChildren<IGuiViewComponent>(Inactive::Include)) {
        if (component->IsBound()) {
            bound.insert(component->ID());
        }
    }
    std::vector<std::string> ids;
    for (const std::string& id : model.ComponentsModels.Keys()) {
        if (!bound.contains(id)) {
            ids.push_back(root.Path() + ": " + id);
        }
    }
    return ids;
}

std::optional<std::filesystem::path> PictureFolder() {
    const char* folder = std::getenv("LUMO_PICTURES");
    return folder ? std::optional<std::filesystem::path>(folder) : std::nullopt;
}

// Tests each label in two ways: its letters against its own box, in local coordinates, and its box
// against the screen, in screen coordinates. A label gives at most one line, and spilling takes
// precedence over leaving the screen.
std::vector<std::string> MisfitTexts(const SceneObject& root) {
    // Glyphs may overhang their advance a little, and italics lean out.
    constexpr float Slack = 2;
    const Rect screen = Rect::FromMinMax({}, root.World().Get<Screen>().Size());
    std::vector<std::string> misfits;
    for (Label* label : root.FindAllInChildren<Label>()) {
        // One parent group with an alpha of exactly 0 hides the text, so it is skipped. A partly
        // faded label is still checked.
        const auto groups = label->Object().FindAllInParents<CanvasGroup>();
        if (label->Text().empty() || std::ranges::count(groups, 0, &CanvasGroup::Alpha) > 0) {
            continue;
        }
        const Rect box = label->Element().LocalRect();
        const float size = label->ShownSize();
        // Looks only at the horizontal extent. Spaces and control characters are ignored, so a
        // trailing space may hang over the edge. The advance is scaled by the shown size: in a box
        // from 0 to 100, a letter at 91 with advance 0.6 and size 20 ends at 103, past the limit
        // of 102, and spills; at 90 it ends at 102 and fits.
        const auto spills = [&](const TextBlock::Letter& letter) {
            return letter.character > U' ' &&
                   (letter.pen.x < box.x - Slack || letter.pen.x + letter.advance * size > box.Max().x + Slack);
        };
        // What a mask cuts, and what follows a point of the world out of sight, is meant to leave.
        const auto followsTheWorld = [](const IGuiViewComponent* component) {
            return component->ID() == "screenPosition";
        };
        // Excuses only leaving the screen. Text under a mask is still reported when its letters
        // spill out of its box.
        const bool mayLeave =
            !label->Object().FindAllInParents<Mask>().empty() ||
            std::ranges::any_of(label->Object().FindAllInParents<IGuiViewComponent>(), followsTheWorld);
        const Rect shown = label->Element().ScreenRect();
        const bool leavesScreen = shown.x < screen.x - Slack || shown.y < screen.y - Slack ||
                                  shown.Max().x > screen.Max().x + Slack || shown.Max().y > screen.Max().y + Slack;
        if (std::ranges::any_of(label->Arranged().Letters(), spills)) {
            misfits.push_back(label->Object().Path() + ": " + label->Text() + " spills out of its box");
        } else if (leavesScreen && !mayLeave) {
            misfits.push_back(label->Object().Path() + ": " + label->Text() + " leaves the screen");
        }
    }
    return misfits;
}

// Initialisers run in the order of the header's declarations. `Install` uses the assets, sound,
// ledger and container, so those precede `gui`, and the process aggregator comes last because its
// factory is bound only inside `Install`.
GuiStage::GuiStage(ContentTypes types)
    : assets(Assets::Install(world, content.Folder(), std::move(types))), gui(Install()),
      processes(container.Resolve<IProcessAggregatorsFactory>().Create()) {}

ContentTypes GuiStage::GuiContent() {
    ContentTypes types = PlatformContent();
    AddCoreContent(types);
    AddGuiContent(types);
    return types;
}

GUIManager& GuiStage::Install() {
    // The routine manager keeps a pointer to this component. The world is declared before the
    // container, so it outlives the manager bound there.
    auto& time = world.Create("Time").Add<SceneComponentTimeProvider>();
    container.BindSingle<ErrorHandler>().As<IErrorHandler>();
    container.BindInstance(std::make_shared<RoutineManager>(&time)).As<IRoutineManager>();
    auto& aggregators = container.BindSingle<ProcessAggregatorsFactory, IErrorHandler, IRoutineManager>()
                            .As<IProcessAggregatorsFactory>()
                            .Get();
    // `Show` opens its views in the CommonUi context, so that context is requested before any view
    // can be made.
    container
        .BindInstance<IResourceContextManager>(std::make_shared<WatchedResources>(assets, aggregators, heldTemplates))
        .Get()
        .DownloadContext(ResourcesContextsMap::CommonUi);

    auto& preferences = container.BindSingle<Preferences>().Get();
    container
        .BindInstance(
            std::make_shared<ManagerLocalization>(ContentTextTables(assets), preferences, SystemLanguage::English))
        .As<ILocalizationManager>()
        .Get()
        .Initialize();
    // Binds the stage's own recorder, so a test can read in `sound` what the GUI asked to play.
    container.BindReference<ISoundService>(sound);
    return InstallGui(container, world);
}

std::shared_ptr<GuiControllerEmpty> GuiStage::Show(const std::string& yaml, const SharedModels& model) {
    // The counter gives each template its own name, View1 then View2, so a second call does not
    // reuse the first one's. The caller's text follows two top-level keys and so has to start at
    // the top level itself.
    const ViewDescription view(content.Add(Format("View{0}", ++_shown), "Rect: {}\nGuiComponentedView: {}\n" + yaml));
    auto screen = gui.CreateDialog<GuiControllerEmpty>(view, ShowDialogOptions::DefaultScreenOption,
                                                       ResourcesContextsMap::CommonUi, {.model = model});
    player.Frames();
    return screen;
}

void GuiStage::Run(float seconds) {
    // Rounds to whole frames, so a time shorter than half a frame passes none.
    player.Frames(RoundToInt(seconds / Testing::UiDriver::FrameSeconds));
}

int GuiStage::OpenDialogs() const {
    return static_cast<int>(gui.Factory().GetHistory().AllControllersHistory().size());
}

SceneObject& GuiStage::View() const {
    return gui.Factory().GetCurrentView({}).View->Object();
}

SceneObject& GuiStage::Part(std::string_view path) const {
    SceneObject* part = View().FindDescendant(path);
    // Throws with the view's name and the path, so a mistyped path reads as such in the test's
    // output instead of ending in a null dereference. `TextOf` relies on this too.
    if (!part) {
        throw KeyNotFoundException(Format("{0} has no '{1}'", View().Name(), path));
    }
    return *part;
}

std::string GuiStage::TextOf(std::string_view path) const {
    return Part(path).Get<Label>().Text();
}

} // namespace Qel::Lumo::Client
