#include "client/core/routines/animation_skip.h"
#include "client/gui/binding/view_component.h"
#include "client/gui/gui_content.h"
#include "platform/animation/clip_player.h"
#include "platform/assets/content_types.h"
#include "platform/graphics/particle_system.h"

namespace Qel::Lumo::Client {
namespace {

/// Plays the named clip, or for the empty name the player's first.
void PlayClip(ClipPlayer& player, const std::string& name) {
    name.empty() ? player.Play() : player.Play(player.State(name).name);
}

/// A clip that the controller can hold at its start, play, wait for and cut short. Only a named clip can be held or
/// cut.
class GuiViewComponentRichAnimation final : public GuiViewComponentBase<ModelComponentRichAnimation> {
    void DescribeSettings(Fields& fields) override {
        fields("animation", _animation);
        fields("clip", _clip);
    }

    void CustomInit() override {
        if (!_animation) {
            return;
        }
        Subscriptions().ListenEvent(Model().PlayRequest, [this] { Play(); });
        Subscriptions().ListenEvent(Model().PrepareAnimationRequest, [this] { Prepare(); });
        Subscriptions().ListenEvent(Model().CompleteAnimationRequest, [this] { Skip(); });
        Subscriptions().ListenEvent(AnimationSkipController::OnAnimationSkipRequested(), [this] { Skip(); });
    }

    void Play() {
        _animation->Stop();
        PlayClip(*_animation, _clip);
        Model().animationProcess = [player = _animation] { return WaitForEnd(player); };
        if (AnimationSkipController::IsSkippingAnimation()) {
            Skip();
        }
    }

    void Prepare() {
        if (!_clip.empty()) {
            _animation->Sample(_clip, 0);
        }
    }

    void Skip() {
        if (!_clip.empty() && _animation->IsPlaying(_clip)) {
            _animation->Stop();
            _animation->Sample(_clip, 1);
        }
    }

    static Routine WaitForEnd(Ref<ClipPlayer> player) {
        while (player && player->IsPlaying() && player->Object().IsActiveInHierarchy()) {
            co_yield NextFrame;
        }
    }

    Ref<ClipPlayer> _animation;
    std::string _clip;
};

class GuiViewComponentPlayAnimation final : public GuiViewComponentBase<ModelComponentEvent<>> {
    void DescribeSettings(Fields& fields) override {
        fields("animations", _animations);
        fields("animationName", _animationName);
    }

    void CustomInit() override {
        Subscriptions().ListenEvent(Model().OnEvent, [this] {
            for (const Ref<ClipPlayer>& animation : _animations) {
                PlayClip(*animation, _animationName);
            }
        });
    }

    std::vector<Ref<ClipPlayer>> _animations;
    std::string _animationName;
};

class GuiViewComponentPlayParticles final : public GuiViewComponentBase<ModelComponentEvent<>> {
    void DescribeSettings(Fields& fields) override { fields("particleSystems", _particleSystems); }

    void CustomInit() override {
        Subscriptions().ListenEvent(Model().OnEvent, [this] {
            for (const Ref<ParticleSystem>& particles : _particleSystems) {
                particles->Play();
            }
        });
    }

    std::vector<Ref<ParticleSystem>> _particleSystems;
};

/// Sets its flag `lifeTime` seconds after binding, so that the screen can retire the message.
class GuiViewComponentGameMessage final : public GuiViewComponentBase<ModelComponentBool> {
    void DescribeSettings(Fields& fields) override { fields("lifeTime", _lifeTime); }
    void CustomInit() override { Run(Expire()); }

    Routine Expire() {
        co_yield RoutineSystemWaitForSeconds(_lifeTime);
        Model().Value.Set(true);
    }

    float _lifeTime = 5;
};

/// Hands the controller a speed that the template sets, in units per second. Only a speed above zero is taken.
class GuiViewComponentSpeedParameter final : public GuiViewComponentBase<ModelComponentFloat> {
    void DescribeSettings(Fields& fields) override {
        fields("value", _value);
        if (!(_value > 0)) {
            throw ArgumentOutOfRangeException(Format("A speed must be above 0, not {0}", _value));
        }
    }
    void CustomInit() override { Model().Value.Set(_value); }

    float _value = 1000;
};

/// Hands the controller a delay that the template sets, in seconds. None is below zero; zero means at once.
class GuiViewComponentDelayParameter final : public GuiViewComponentBase<ModelComponentFloat> {
    void DescribeSettings(Fields& fields) override {
        fields("value", _value);
        if (!(_value >= 0)) {
            throw ArgumentOutOfRangeException(Format("A delay must not be below 0, not {0}", _value));
        }
    }
    void CustomInit() override { Model().Value.Set(_value); }

    float _value = 5;
};

/// Spins the target, by so many degrees a second, for as long as its view is shown.
class GuiViewComponentRotation final : public SceneComponent, public IGuiViewAnimationComponent {
    void Describe(Fields& fields) override {
        fields.Required("target", _target);
        fields("rotationForce", _rotationForce);
    }
    void Init(IProcessAggregator&) override { _isShown = true; }
    void Uninit() override { _isShown = false; }

    void OnUpdate() override {
        if (_isShown) {
            _target->SetEulerAngles(_target->EulerAngles() + _rotationForce * Time().delta);
        }
    }

    Ref<SceneObject> _target;
    Vector3 _rotationForce;
    bool _isShown = false;
};

} // namespace

void AddTriggerComponents(ContentTypes& types) {
    types.Add<GuiViewComponentDelayParameter>("GuiViewComponentDelayParameter");
    types.Add<GuiViewComponentGameMessage>("GuiViewComponentGameMessage");
    types.Add<GuiViewComponentPlayAnimation>("GuiViewComponentPlayAnimation");
    types.Add<GuiViewComponentPlayParticles>("GuiViewComponentPlayParticles");
    types.Add<GuiViewComponentRichAnimation>("GuiViewComponentRichAnimation");
    types.Add<GuiViewComponentRotation>("GuiViewComponentRotation");
    types.Add<GuiViewComponentSpeedParameter>("GuiViewComponentSpeedParameter");
}

} // namespace Qel::Lumo::Client
