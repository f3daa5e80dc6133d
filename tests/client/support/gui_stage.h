#pragma once

#include <gtest/gtest.h>

#include "client/core/errors/error_handler.h"
#include "client/core/routines/process_aggregator.h"
#include "client/gui/core/gui_manager_companion.h"
#include "client/gui/core/gui_setup.h"
#include "platform/assets/assets.h"
#include "platform/support/content_sandbox.h"
#include "platform/support/ui_driver.h"
#include "shared/services/sound_service.h"
#include "support/log_guard.h"

namespace Qel::Lumo::Client {

/// The ids that the views at and below an object bind, and that their models lack, as "object path: id".
std::vector<std::string> UnboundIds(const SceneObject& root);

/// The ids of a model that no view at or below an object binds, as "object path: id": parts that a controller
/// offers and its screen does not show.
std::vector<std::string> UnshownIds(const SceneObject& root, const ModelsComponentContainer& model);

/// The shown texts at and below an object that stick out of their boxes, even at their smallest, or out of the
/// screen, as "object path: text".
std::vector<std::string> MisfitTexts(const SceneObject& root);

/// A screen size that pictures are taken at.
struct PictureSize {
    int width;
    int height;
};

/// The folder that LUMO_PICTURES names, into which picture tests also photograph what they check.
std::optional<std::filesystem::path> PictureFolder();

/// Notes the interface sounds that are asked for, and the music that starts and stops.
class RecordedSound final : public ISoundService {
public:
    std::vector<UISoundEventTypes> played;
    std::vector<std::string> music;

    void SendUISoundEvent(UISoundEventTypes kind) override { played.push_back(kind); }

    bool Enabled() const override { return true; }
    void SetEnabled(bool) override {}
    void SetVolume(float) override {}
    void SendSoundEvent(const EventAudioSoundInputParams&) override {}
    void SetSoundEventValue(const EventAudioSoundInputParams&, float) override {}
    bool IsObjectRegistered(const SceneObject&) const override { return true; }
    void RegisterObject(SceneObject&, bool) override {}
    void StopAll(SceneObject*) override {}
    void UnregisterObject(SceneObject&) override {}
    void UnregisterAll() override {}
    void PlayMusic(UIMusicTypes kind) override { music.push_back("play " + EnumName(kind)); }
    void StopMusic(UIMusicTypes kind) override { music.push_back("stop " + EnumName(kind)); }
};

/// The real GUI over the shipped content, headless, with a player's mouse and keyboard.
class GuiStage : public testing::Test {
protected:
    /// By default it knows the components of the platform and of the GUI.
    explicit GuiStage(ContentTypes types = GuiContent());

    static ContentTypes GuiContent();

    /// Opens a template written in place over a model that the test fills, and lays it out.
    std::shared_ptr<GuiControllerEmpty> Show(const std::string& yaml, const SharedModels& model);

    /// Opens a dialog and waits until it has come to rest.
    template <class TController>
    std::shared_ptr<TController> Open(const ViewDescription& view,
                                      const ShowDialogOptions& options = ShowDialogOptions::DefaultDialogOption) {
        auto dialog = GuiManagerCompanion::CreateDialog<TController>(gui, view, options);
        Run(0.3F);
        return dialog;
    }

    void Run(float seconds);
    int OpenDialogs() const;
    /// The root of the newest dialog's view.
    SceneObject& View() const;
    /// An object of that view, by name or by a path of names.
    SceneObject& Part(std::string_view path) const;
    std::string TextOf(std::string_view path) const;

    Testing::LogGuard log;
    Testing::ContentSandbox content;
    SceneWorld world;
    Assets& assets;
    RecordedSound sound;
    /// The templates that were taken from the resource contexts and not given back.
    std::set<int> heldTemplates;
    DiContainer container;
    GUIManager& gui;
    /// For the test's own routines.
    std::unique_ptr<IProcessAggregator> processes;
    Testing::UiDriver player{world};

private:
    GUIManager& Install();

    int _shown = 0;
};

} // namespace Qel::Lumo::Client
