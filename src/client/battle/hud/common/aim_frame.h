#pragma once

#include "client/gui/binding/animator_model.h"
#include "client/gui/binding/model_components.h"
#include "client/gui/core/gui_controller.h"
#include "platform/math/geometry.h"

namespace Qel::Lumo::Shared {
class IAimSettings;
class ISoundService;
} // namespace Qel::Lumo::Shared

namespace Qel::Lumo::Client {

/// The brackets that rest in the middle of the screen, and close around a target that is locked by hand.
class GuiControllerAimFrame final : public GuiControllerShooterBase<ModelsComponentContainer> {
public:
    enum class Mode { Auto, Manual };
    /// The frame rate for which the settings give the frame's easing.
    static constexpr float DefaultFPS = 30;

    void Setup(const IAimSettings& settings) { _settings = &settings; }
    void Show() {
        AnnounceShow();
        PlayShow();
    }
    /// The two halves of `Show`: its sound, and its animation.
    void AnnounceShow();
    void PlayShow() { SetTrigger("Show"); }
    void Hide() { SetTrigger("Hide"); }
    /// Does nothing for the mode that it is in, which at first is `Auto`.
    void SetMode(Mode mode);
    /// A step towards a rectangle of the screen, in pixels.
    void UpdateRect(const Rect& rect, float deltaTime);
    /// A step back to where it rests.
    void ResetRect(float deltaTime);
    /// At once where it rests, hidden and in `Auto` mode, as a new frame is.
    void Rest();

private:
    void Inject(DiContainer& container) override;
    void CustomInit() override;
    void SetTrigger(const char* name);
    RectTransform* FindFrame() const;
    void Approach(RectTransform& frame, Vector2 position, float maxMove, Vector2 size, float deltaTime) const;

    ISoundService* _soundService = nullptr;
    const IAimSettings* _settings = nullptr;
    ModelComponentTransform* _transform = nullptr;
    GuiModelComponentAnimator* _animator = nullptr;
    Mode _mode = Mode::Auto;
    /// Taken when the frame first leaves its place.
    Maybe<Vector2> _initialSize;
};

} // namespace Qel::Lumo::Client
