#pragma once

#include <memory>
#include <string>
#include <vector>

#include "base/ordered_map.h"
#include "client/core/events/subscribe_aggregator.h"
#include "client/gui/binding/view_component.h"
#include "client/gui/core/gui_controller.h"
#include "client/gui/core/gui_view.h"
#include "client/screens/meta_tutorial.h"

namespace Qel::Platform {
class RectTransform;
}

namespace Qel::Lumo::Client {

class GuiViewComponentContainer;
class IGuiManager;
class MetaTutorialEventsAggregator;
struct ModelComponentBool;
struct ModelComponentText;
struct ModelComponentRichAnimation;
struct ModelComponentRectTransform;
struct ModelComponentReferences;
class ModelsComponentContainer;

/// What the tree wants the narrator to say, and where.
struct ActiveNarratorInfo {
    /// The anchor id by which the text appears.
    std::string placement;
    std::string textLocalizationKey;
    /// Shows the continue button.
    bool isBlocking = false;

    void Describe(Fields& fields);
    std::string ToString() const;
    bool operator==(const ActiveNarratorInfo&) const = default;
};

/// A spot of an open screen where the narrator can stand.
struct NarratorAnchorInfo {
    Ref<RectTransform> narratorAnchor;
    Ref<RectTransform> narratorParent;
    /// Whether a border frames `borderRect` while the narrator speaks.
    bool hasBorder = false;
    Ref<RectTransform> borderRect;

    std::string ToString() const;
    bool operator==(const NarratorAnchorInfo&) const = default;
};

/// The bubble of the tutorial's speaking character, with an optional continue button.
class GuiControllerNarrator final : public GuiControllerShooterBase<ModelsComponentContainer> {
public:
    void Show(const ActiveNarratorInfo& info, const NarratorAnchorInfo& anchor);
    void Hide();
    bool IsShown() const;
    const std::string& ShownText() const;
    /// The key of the text shown last, which names the tutorial that says it.
    const std::string& ShownKey() const { return _shownKey; }
    bool IsContinueInteractable() const;

    GameEvent<> OnContinueClicked;

private:
    void CustomInit() override;
    Routine ShowAnimation(bool withBorders);

    ModelComponentRichAnimation* _bordersAnimation = nullptr;
    ModelComponentRichAnimation* _showAnimation = nullptr;
    ModelComponentBool* _isVisible = nullptr;
    ModelComponentText* _text = nullptr;
    ModelComponentRectTransform* _position = nullptr;
    ModelComponentRectTransform* _narratorHome = nullptr;
    ModelComponentRectTransform* _parent = nullptr;
    ModelComponentBool* _hasContinueButton = nullptr;
    ModelComponentBool* _isContinueInteractable = nullptr;
    ModelComponentBool* _hasBorder = nullptr;
    ModelComponentReferences* _borderReference = nullptr;
    RoutineHandle _showAnimationProcess;
    std::string _shownKey;
};

/// Which texts the tree wants said and which spots the open screens offer. The first wanted text whose placement is
/// on screen is shown; with none, the narrator hides.
class NarratorController final : public IMetaTutorialLifeCycleElement {
public:
    NarratorController(IGuiManager& guiManager, MetaTutorialEventsAggregator& tutorialEvents);
    ~NarratorController() override;

    void Init() override;
    void UnInit() override;

    bool HasAnchor(const std::string& id) const { return _anchors.contains(id); }
    void RegistryAnchor(const std::string& id, const NarratorAnchorInfo& info);
    void UnregisterAnchor(const std::string& id);
    void AddNarrator(const ActiveNarratorInfo& info);
    void RemoveNarrator(const std::string& placement);

    /// Null outside `Init` and `UnInit`.
    GuiControllerNarrator* Narrator() const { return _narrator.get(); }

private:
    void UpdateNarrator();
    void HandleContinueClick();

    IGuiManager& _guiManager;
    MetaTutorialEventsAggregator& _tutorialEvents;
    OrderedMap<std::string, NarratorAnchorInfo> _anchors;
    /// Walked in order; a new placement takes the place of the one removed last, if any was since.
    std::vector<ActiveNarratorInfo> _activeNarrators;
    Maybe<std::size_t> _lastRemovedAt;
    std::shared_ptr<GuiControllerNarrator> _narrator;
    SubscribeAggregator _narratorSubscriber;
};

/// A spot of a view where the narrator may stand, registered under `id` while the view is up and, if a flag of a
/// view model is named, while that flag says so.
class NarratorAnchor final : public SceneComponent, public IGuiViewAnimationComponent, public INeedInjection {
public:
    std::string id;
    bool hasBorder = false;
    Ref<RectTransform> borderRect;
    Ref<RectTransform> narratorParent;
    Ref<GuiViewComponentContainer> viewForVisibilityCheck;
    std::string isVisibleId;
    bool invert = false;

    void Describe(Fields& fields) override;
    void Inject(DiContainer& container) override;
    void Init(IProcessAggregator& processAggregator) override;
    void Uninit() override;

private:
    void UpdateVisibility(const std::string& key, const std::shared_ptr<ModelComponentBase>& component);
    bool IsVisible() const;
    void TryRegister();

    NarratorController* _controller = nullptr;
    SubscribeAggregator _visibilitySubscription;
    SubscribeAggregator _dictionarySubscription;
    bool _isInitialized = false;
};

} // namespace Qel::Lumo::Client
