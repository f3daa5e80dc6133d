/*
 * Shows one line of tutorial narration at a time, placed at whichever screen anchor matches it.
 * NarratorController keeps two collections, the requested narrators in order and the anchors by
 * id, and after a change to either picks the first narrator whose placement has an anchor.
 * GuiControllerNarrator draws that choice by writing to its view model, and passes the continue
 * click back to the controller, which reports it as a tutorial event. NarratorAnchor feeds the
 * anchors, adding and withdrawing its own as a bool in a watched view model changes.
 */
#include "client/lobby/guidance/narrator.h"

#include "client/core/events/meta_tutorial_events.h"
#include "client/core/localization/localization_manager.h"
#include "client/gui/binding/componented_view.h"
#include "client/gui/binding/model_components.h"
#include "client/gui/binding/view_model.h"
#include "client/gui/core/gui_manager.h"
#include "client/gui/registry/gui_map.h"
#include "platform/ui/rect_transform.h"
#include "shared/foundation/resources.h"

namespace Qel::Lumo::Client {
namespace {

std::string Describe(const Ref<RectTransform>& rect) {
    return rect ? rect->Object().Name() : "null";
}

/// The narrator speaks over the screens but leaves them clickable.
constexpr ShowDialogOptions NarratorOptions() {
    ShowDialogOptions options(UILayers::Modal, false, false);
    options.Mode = ShowDialogMode::Cascade;
    return options;
}

} // namespace

void ActiveNarratorInfo::Describe(Fields& fields) {
    fields("placement", placement);
    fields("textLocalizationKey", textLocalizationKey);
    fields("isBlocking", isBlocking);
}

std::string ActiveNarratorInfo::ToString() const {
    return "ActiveNarratorInfo { placement = " + placement + ", textLocalizationKey = " + textLocalizationKey +
           ", isBlocking = " + (isBlocking ? "True" : "False") + " }";
}

std::string NarratorAnchorInfo::ToString() const {
    // The qualified name picks the free helper above, which a member named Describe would
    // otherwise hide.
    return "NarratorAnchorInfo { narratorAnchor = " + Client::Describe(narratorAnchor) +
           ", narratorParent = " + Client::Describe(narratorParent) +
           ", hasBorder = " + (hasBorder ? "True" : "False") + ", borderRect = " + Client::Describe(borderRect) + " }";
}

// Binds the model's components to the pointers that the other methods dereference unchecked, so it
// has to run before any of them.
void GuiControllerNarrator::CustomInit() {
    ModelsComponentContainer& model = ViewModel();
    _bordersAnimation = &model.RichAnimation("bordersAnimation");
    _showAnimation = &model.RichAnimation("showAnimation");
    _isVisible = &model.Bool("isVisible");
    _text = &model.Text("text", std::string());
    _position = &model.Registry<ModelComponentRectTransform>("position");
    _narratorHome = &model.Registry<ModelComponentRectTransform>("narratorHome");
    _parent = &model.Registry<ModelComponentRectTransform>("parent");
    _hasContinueButton = &model.Bool("hasContinueButton");
    Subscriptions().Redispatch(model.Clicked("continueButton").OnEvent, OnContinueClicked);
    _isContinueInteractable = &model.Bool("isContinueInteractable");
    _hasBorder = &model.Bool("hasBorder");
    _borderReference = &model.Registry<ModelComponentReferences>("borderReference");
}

void GuiControllerNarrator::Show(const ActiveNarratorInfo& info, const NarratorAnchorInfo& anchor) {
    _text->Text.Set(Localization().GetTranslate(info.textLocalizationKey));
    _shownKey = info.textLocalizationKey;
    _hasBorder->Value.Set(anchor.hasBorder);
    // A bordered anchor hands its rectangle to the border and leaves the parent alone; only a
    // borderless one moves the narrator under the anchor's parent.
    if (anchor.hasBorder) {
        _borderReference->References.Set("rect", anchor.borderRect);
    } else {
        _parent->Value.Set(anchor.narratorParent);
    }
    _position->Value.Set(anchor.narratorAnchor);
    _isVisible->Value.Set(true);
    _hasContinueButton->Value.Set(info.isBlocking);
    // The earlier animation is dropped before a new one starts, otherwise two routines would drive
    // the same animations and the older could enable the continue button too soon.
    if (_showAnimationProcess) {
        Processes().UnregisterIEnumerateProcessor(std::exchange(_showAnimationProcess, nullptr));
    }
    _showAnimationProcess = Processes().RegisterIEnumerateProcessor(ShowAnimation(anchor.hasBorder));
}

// Keeps the continue button uninteractable until the animations have played, borders first where
// there are any. Both are prepared up front, even when only the second will play.
Routine GuiControllerNarrator::ShowAnimation(bool withBorders) {
    _isContinueInteractable->Value.Set(false);
    _bordersAnimation->PrepareAnimation();
    _showAnimation->PrepareAnimation();
    if (withBorders) {
        co_yield _bordersAnimation->Play();
    }
    co_yield _showAnimation->Play();
    // The routine is about to end, so its handle is cleared here and the next Show has no finished
    // process to unregister.
    _showAnimationProcess = nullptr;
    _isContinueInteractable->Value.Set(true);
}

void GuiControllerNarrator::Hide() {
    _isVisible->Value.Set(false);
    // Undoes the reparenting done by Show, so that the hidden narrator doesn't stay under a parent
    // belonging to some screen.
    _parent->Value.Set(_narratorHome->Value.Value());
}

bool GuiControllerNarrator::IsShown() const {
    return _isVisible->Value.Value();
}

const std::string& GuiControllerNarrator::ShownText() const {
    // Static because the method returns a reference, which must outlive the call when no text is
    // set.
    static const std::string none;
    return _text->Text.Value() ? *_text->Text.Value() : none;
}

bool GuiControllerNarrator::IsContinueInteractable() const {
    return _hasContinueButton->Value.Value() && _isContinueInteractable->Value.Value();
}

NarratorController::NarratorController(IGuiManager& guiManager, MetaTutorialEventsAggregator& tutorialEvents)
    : _guiManager(guiManager), _tutorialEvents(tutorialEvents) {}

NarratorController::~NarratorController() {
    UnInit();
}

void NarratorController::Init() {
    if (_narrator) {
        return;
    }
    _narrator = _guiManager.CreateDialog<GuiControllerNarrator>(GuiMap::Narrator, NarratorOptions(),
                                                                ResourcesContextsMap::CommonUi);
    _narratorSubscriber.ListenEvent(_narrator->OnContinueClicked, [this] { HandleContinueClick(); });
    // Narrators and anchors may have been added while there was no dialog; they were only stored
    // then, and this shows them.
    UpdateNarrator();
}

// The pointer is cleared before Close, so an update arriving during the close finds no dialog and
// returns. Narrators and anchors are kept, and a later Init shows them again. A repeated call does
// nothing more, which lets the destructor call it too.
void NarratorController::UnInit() {
    _narratorSubscriber.Unsubscribe();
    if (const auto narrator = std::exchange(_narrator, nullptr)) {
        narrator->Close();
    }
}

void NarratorController::RegistryAnchor(const std::string& id, const NarratorAnchorInfo& info) {
    _anchors.insert_or_assign(id, info);
    UpdateNarrator();
}

void NarratorController::UnregisterAnchor(const std::string& id) {
    _anchors.erase(id);
    UpdateNarrator();
}

// Order matters, since the first narrator with an anchor wins. A known placement is overwritten
// where it stands; a new one takes the slot freed by the last removal, once, and otherwise goes to
// the end. With A, B, C, removing B stores 1, and adding D then gives A, D, C.
void NarratorController::AddNarrator(const ActiveNarratorInfo& info) {
    const auto existing = std::ranges::find(_activeNarrators, info.placement, &ActiveNarratorInfo::placement);
    if (existing != _activeNarrators.end()) {
        *existing = info;
    } else if (_lastRemovedAt && *_lastRemovedAt <= _activeNarrators.size()) {
        _activeNarrators.insert(_activeNarrators.begin() + static_cast<std::ptrdiff_t>(*_lastRemovedAt), info);
        _lastRemovedAt = {};
    } else {
        _activeNarrators.push_back(info);
    }
    UpdateNarrator();
}

void NarratorController::RemoveNarrator(const std::string& placement) {
    const auto existing = std::ranges::find(_activeNarrators, placement, &ActiveNarratorInfo::placement);
    if (existing != _activeNarrators.end()) {
        // The index has to be taken before the erase, which invalidates the iterator.
        _lastRemovedAt = static_cast<std::size_t>(existing - _activeNarrators.begin());
        _activeNarrators.erase(existing);
    }
    UpdateNarrator();
}

// With A and B requested and only B anchored, B is shown; once A's anchor arrives, A replaces it.
// Show runs even if the choice is unchanged, which restarts its animation.
void NarratorController::UpdateNarrator() {
    if (!_narrator) {
        return;
    }
    for (const ActiveNarratorInfo& info : _activeNarrators) {
        if (const NarratorAnchorInfo* anchor = _anchors.Find(info.placement)) {
            _narrator->Show(info, *anchor);
            return;
        }
    }
    _narrator->Hide();
}

// Hides before notifying, so that a narrator added by a listener during the event isn't hidden
// again. The finished entry stays in the list until RemoveNarrator is called for it.
void NarratorController::HandleContinueClick() {
    if (_narrator) {
        _narrator->Hide();
    }
    _tutorialEvents.NotifyGeneralEvent(MetaTutorialEventsKeys::NarratorFinished);
}

void NarratorAnchor::Describe(Fields& fields) {
    fields("id", id);
    fields("hasBorder", hasBorder);
    fields("borderRect", borderRect);
    fields("narratorParent", narratorParent);
    fields("viewForVisibilityCheck", viewForVisibilityCheck);
    fields("isVisibleId", isVisibleId);
    fields("invert", invert);
}

void NarratorAnchor::Inject(DiContainer& container) {
    _controller = container.TryResolve<NarratorController>();
}

void NarratorAnchor::Init(IProcessAggregator&) {
    // The exchange comes last, so the flag is set only with an id and a controller present. Uninit
    // relies on this when it uses the controller unchecked.
    if (id.empty() || _controller == nullptr || std::exchange(_isInitialized, true)) {
        return;
    }
    TryRegister();
    if (!viewForVisibilityCheck || !viewForVisibilityCheck->Model()) {
        return;
    }
    auto& models = viewForVisibilityCheck->Model()->ComponentsModels;
    using Entry = GenericPairEventArgs<std::string, std::shared_ptr<ModelComponentBase>>;
    // The flag may be added to the model, or replaced there, after this point, so both events lead
    // to a fresh subscription.
    for (auto* event : {&models.OnAddItem, &models.OnElementChange}) {
        _dictionarySubscription.ListenEvent(*event,
                                            [this](const Entry& entry) { UpdateVisibility(entry.Key, entry.Value); });
    }
    _dictionarySubscription.ListenEvent(models.OnAddRange, [this](const auto& range) {
        for (const auto& [key, component] : range.Value) {
            UpdateVisibility(key, component);
        }
    });
    // A flag already in the model raises no add event, so it is picked up by hand.
    if (const auto flag = models.TryGetValue(isVisibleId)) {
        UpdateVisibility(isVisibleId, *flag);
    }
}

void NarratorAnchor::UpdateVisibility(const std::string& key, const std::shared_ptr<ModelComponentBase>& component) {
    auto* flag = dynamic_cast<ModelComponentBool*>(component.get());
    if (!Text::EqualsIgnoreCase(key, isVisibleId) || flag == nullptr) {
        return;
    }
    // Lets go of the previous flag, so that a component replaced in the model no longer drives
    // this anchor.
    _visibilitySubscription.Unsubscribe();
    _visibilitySubscription.ListenEvent(flag->Value, [this](const GenericEventArg<bool>&) { TryRegister(); }, true);
}

// Without a view or a flag name the anchor counts as visible. A missing model or flag, or one that
// isn't a bool, means hidden whatever invert says; otherwise a true flag shows the anchor, or
// hides it when invert is set.
bool NarratorAnchor::IsVisible() const {
    if (!viewForVisibilityCheck || isVisibleId.empty()) {
        return true;
    }
    const auto& model = viewForVisibilityCheck->Model();
    if (!model) {
        return false;
    }
    const auto component = model->ComponentsModels.TryGetValue(isVisibleId);
    const auto* flag = component ? dynamic_cast<const ModelComponentBool*>(component->get()) : nullptr;
    return flag != nullptr && flag->Value.Value() != invert;
}

// Acts only when visibility and registration disagree, which spares the controller needless
// updates. The check goes by id, so while another anchor holds the same id this one doesn't
// replace it.
void NarratorAnchor::TryRegister() {
    const bool visible = IsVisible();
    const bool registered = _controller->HasAnchor(id);
    if (visible && !registered) {
        Ref<RectTransform> own = Object().Find<RectTransform>();
        _controller->RegistryAnchor(id, {own, narratorParent ? narratorParent : own, hasBorder, borderRect});
    } else if (!visible && registered) {
        _controller->UnregisterAnchor(id);
    }
}

void NarratorAnchor::Uninit() {
    if (!std::exchange(_isInitialized, false)) {
        return;
    }
    // Subscriptions end before the anchor is withdrawn, so a later flag change can't register it
    // again.
    _visibilitySubscription.Unsubscribe();
    _dictionarySubscription.Unsubscribe();
    _controller->UnregisterAnchor(id);
}

} // namespace Qel::Lumo::Client
