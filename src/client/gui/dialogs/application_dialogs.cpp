/*
 * Fills the view models of several simple screens and dialogs, and turns their clicks into events
 * for whoever opened them. Each CustomInit looks up its models by name, and those with setters
 * keep pointers to them, so the setters may be called only after it has run. The controllers don't
 * close themselves: they dispatch an event and leave the rest to the listener.
 */
#include "client/gui/dialogs/application_dialogs.h"

#include "base/text.h"
#include "client/core/localization/localization_extensions.h"
#include "client/gui/binding/button.h"

namespace Qel::Lumo::Client {
namespace {

/// Registers a text input that takes whatever is typed.
ModelTextInputComponent& FreeInput(ModelsComponentContainer& model, SubscribeAggregator& subscriptions,
                                   const std::string& id) {
    auto& input = model.Registry<ModelTextInputComponent>(id);
    // The component reports typing only as an intent, and this handler is what writes it to the
    // model. It holds the input by reference, so the input must outlive the subscription.
    subscriptions.ListenEvent(input.IntentTextChange,
                              [&input](const GameEventSimpleArg<std::string>& typed) { input.Text.Set(typed.Value); });
    return input;
}

} // namespace

void GuiControllerVersionScreen::Inject(DiContainer& container) {
    // Without a registered build info the screen shows the failure text instead. This must run
    // before CustomInit, which puts the string into the model.
    const auto* build = container.TryResolve<IBuildInfo>();
    _buildInfo = build ? build->VersionBuildCommitInfo() : "Failed to load InGameBuildInfo asset";
}

void GuiControllerLoadingScreen::CustomInit() {
    _progress = &ViewModel().Float("progress");
    _progressText = &ViewModel().Text("progressText");
    _gameMode = &ViewModel().Text("gameMode");
    // Comes after the lookups, because SetProgress writes through both pointers.
    SetProgress(0);
}

void GuiControllerLoadingScreen::SetProgress(float progress) {
    _progress->Value.Set(progress);
    // The text is the bare percentage: 0.5 gives "50". Nothing clamps the value to the range from
    // 0 to 1.
    _progressText->Text.Set(ToText(SaturatingCast(progress * 100)));
}

void GuiControllerLoadingScreen::SetGameMode(const Qel::Lumo::Meta::Model::GameMode& mode) {
    // The mode's name is translated first, then inserted into the translated phrase.
    const std::string name = LocalizationExtensions::GetGameModeName(Localization(), mode);
    _gameMode->Text.Set(Localization().GetTranslate("loading_screen_game_mode", name));
}

void GuiControllerGdprDialog::CustomInit() {
    auto& components = CreateDefaultInnerController();
    Subscriptions().Redispatch(components.Registry<GuiComponentButton>("buttonSubView").OnClick, OnNext);
    // Two controls give the same answer, so the listener can't tell which was clicked.
    Subscriptions().Redispatch(ViewModel().Clicked("button").OnEvent, OnNext);
    Subscriptions().Redispatch(ViewModel().Clicked("gdprReferenceButton").OnEvent, OnGdprClick);
    Subscriptions().Redispatch(ViewModel().Clicked("eulaButton").OnEvent, OnEulaClick);
}

void GuiControllerBlockPopUp::CustomInit() {
    _title = &ViewModel().Text("title");
    _buttonText = &ViewModel().Text("buttonText");
    _messages = &ViewModel().Container("messages");
    auto& button = CreateDefaultInnerController().Registry<GuiComponentButton>("actionButton");
    Subscriptions().Redispatch(button.OnClick, OnActionButtonClicked);
}

void GuiControllerBlockPopUp::SetupWithLocalizationKey(std::string_view titleKey, std::string_view buttonTextKey) {
    _title->Text.Set(Localization().GetTranslate(titleKey));
    _buttonText->Text.Set(Localization().GetTranslate(buttonTextKey));
}

// The count before adding serves as the row's key, and one more than it as the visible number: the
// first row has key "0" and shows "01", the tenth has key "9" and shows "10". Keys stay unique
// because rows are only added here, never removed.
void GuiControllerBlockPopUp::AddMessage(std::string_view localizationKey) {
    const int index = _messages->Model.Count();
    const auto message = std::make_shared<ModelsComponentContainer>();
    message->Text("index", Format("{0:00}", index + 1));
    message->Text("text", Localization().GetTranslate(localizationKey));
    // The row joins the list once both its texts are set, so the view never meets a half-filled
    // one.
    _messages->Model.Add(ToText(index), message);
}

void GuiControllerChangeNickNameDialog::CustomInit() {
    _nameInput = &FreeInput(ViewModel(), Subscriptions(), "nameInput");
    auto& components = CreateDefaultInnerController();
    Subscriptions().Redispatch(components.Registry<GuiComponentButton>("dismissButton").OnClick, OnCancel);
    Subscriptions().Redispatch(components.Registry<GuiComponentButton>("acceptButton").OnClick, OnAccept);
}

void GuiControllerConnectPlatformGamesPopUp::CustomInit() {
    auto& components = CreateDefaultInnerController();
    Subscriptions().Redispatch(components.Registry<GuiComponentButton>("cancelButton").OnClick, OnPopUpClose);
    Subscriptions().ListenEvent(components.Registry<GuiComponentButton>("connectButton").OnClick,
                                [this] { Connect(); });
}

void GuiControllerConnectPlatformGamesPopUp::Connect() {
    // Drops the subscription of an earlier click, or a second try would dispatch the close event
    // twice on one sign-in.
    _authenticated.Dispose();
    // Subscribes before the sign-in starts, so that an answer given at once isn't missed.
    _authenticated =
        Subscriptions().ListenEvent(_socialNetworkManager->OnAuthenticated(), [this] { OnPopUpClose.Dispatch(this); });
    _socialNetworkManager->Authenticate(false);
}

void GuiControllerInfluencersDialog::CustomInit() {
    Subscriptions().Redispatch(ViewModel().Clicked("buttonBack").OnEvent, OnBack);
    Subscriptions().Redispatch(ViewModel().Clicked("button").OnEvent, OnStart);
    ModelComponentBool& state = ViewModel().Bool("state");
    _regionId = &ViewModel().Registry<ModelComponentDropdown>("regionId");
    _regionId->Text.Set("EN");
    _roomId = &FreeInput(ViewModel(), Subscriptions(), "roomId");
    _roomId->Text.Set("");
    // The "state" flag follows the room id: false while it is empty, true from the first character
    // on.
    Subscriptions().ListenEvent(_roomId->Text, [this, &state] { state.Value.Set(!RoomId().empty()); }, true);
}

std::string GuiControllerInfluencersDialog::RoomId() const {
    // Converts on reading and leaves the typed text as it is: "ab12" is returned as "AB12". An
    // input without a value gives an empty string.
    return Text::ToUpper(_roomId->Text.Value().GetOrElse(""));
}

} // namespace Qel::Lumo::Client
