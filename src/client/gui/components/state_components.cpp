/*
 * Moves a view between named states. The state changer receives a state name as its text, collects
 * the tween behaviours under the matching objects, and calls Tween on each of them once a frame
 * until all report arrival in the same frame. The behaviours hold target values for alpha, colour
 * or the active flag; the fading ones cover a share of the remaining gap at each step, so they
 * slow down as they near the target.
 */
#include "client/gui/binding/view_component.h"
#include "client/gui/components/inner_view_hooks.h"
#include "client/gui/components/tween_behaviour.h"
#include "client/gui/gui_content.h"
#include "platform/animation/animatable.h"
#include "platform/assets/content_types.h"
#include "platform/ui/canvas.h"
#include "platform/ui/graphic.h"

namespace Qel::Lumo::Client {
namespace {

class CanvasGroupTweenBehaviour final : public BaseTweenBehaviour {
    struct ItemSettings {
        Ref<CanvasGroup> target;
        float alpha = 0;

        void Describe(Fields& fields) {
            fields.Required("target", target);
            fields("alpha", alpha);
        }
    };

    void Describe(Fields& fields) override { fields("settings", _settings); }

    // Each step starts from the alpha the group has now, so a transition that is cut short
    // continues from there. With speed 10 and dt 0.016 the share is 0.16: from 0 towards 1 the
    // alpha becomes 0.16, then 0.2944, and comes within the tolerance after 53 steps.
    bool Tween(float speed, float dt) override {
        // Steps that cover only part of the gap come close to the target without having to equal
        // it, so arrival needs a margin.
        constexpr float Tolerance = 1e-4F;
        bool arrived = true;
        for (const auto& [target, alpha] : _settings) {
            target->SetAlpha(Lerp(target->Alpha(), alpha, speed * dt));
            arrived &= std::abs(target->Alpha() - alpha) < Tolerance;
        }
        return arrived;
    }

    // The factor is 1 * 1, which puts the alpha on its target in one call.
    void ApplyImmediately() override { Tween(1, 1); }

    std::vector<ItemSettings> _settings;
};

/// Moves the colours of graphics, or of anything else that has one. Targets that are gone count as arrived.
template <class TTarget>
class ColorTweenOf final : public BaseTweenBehaviour {
    struct ItemSettings {
        Ref<TTarget> target;
        Color color;

        void Describe(Fields& fields) {
            fields("target", target);
            fields("color", color);
        }
    };

    void Describe(Fields& fields) override { fields("settings", _settings); }

    bool Tween(float speed, float dt) override {
        // Stays true for an empty list, or when no target is left, so such a behaviour does not
        // hold up the state change.
        bool arrived = true;
        for (const ItemSettings& item : _settings) {
            if (item.target) {
                item.target->SetColor(Lerp(item.target->GetColor(), item.color, speed * dt));
                arrived &= ToVector(item.target->GetColor()) == ToVector(item.color);
            }
        }
        return arrived;
    }

    void ApplyImmediately() override { Tween(1, 1); }

    std::vector<ItemSettings> _settings;
};

using ColorTweenBehaviour = ColorTweenOf<Graphic>;
using ReTranslateColorTweenBehaviour = ColorTweenOf<SubViewColorReTranslator>;

class SetActiveTweenBehaviour final : public BaseTweenBehaviour {
    struct ItemSettings {
        Ref<SceneObject> target;
        bool isActive = false;

        void Describe(Fields& fields) {
            fields("target", target);
            fields("isActive", isActive);
        }
    };

    void Describe(Fields& fields) override { fields("settings", _settings); }

    // Arrives at once, but is called again in each frame while slower behaviours of the same state
    // are running, so the flags are set again each time.
    bool Tween(float, float) override {
        ApplyImmediately();
        return true;
    }

    // Items are applied in order; if a target is listed twice, the later item wins.
    void ApplyImmediately() override {
        for (const auto& [target, isActive] : _settings) {
            if (target) {
                target->SetActive(isActive);
            }
        }
    }

    std::vector<ItemSettings> _settings;
};

/// The text names a state. The behaviours at and below that state's objects run until all have arrived; an unknown
/// name only stops the running ones.
class GuiViewStateChangerComponent final : public GuiViewComponentTextBase {
    using Behaviours = std::vector<Ref<BaseTweenBehaviour>>;

    // Several entries may carry the same state name; the behaviours of all of them then run
    // together.
    struct ItemConfig {
        std::string stateName;
        Ref<SceneObject> tweenTarget;

        void Describe(Fields& fields) {
            fields("stateName", stateName);
            fields("tweenTarget", tweenTarget);
        }
    };

    void DescribeSettings(Fields& fields) override {
        fields("states", _states);
        fields("defaultTransitionSpeed", _defaultTransitionSpeed);
    }

    void SetText(const std::string& newState) override {
        Behaviours behaviours;
        for (const auto& [stateName, tweenTarget] : _states) {
            if (stateName == newState && tweenTarget) {
                // Inactive objects are searched too, because a state may have to act on objects
                // that are hidden at the time, for instance to activate them.
                std::ranges::copy(tweenTarget->FindAllInChildren<BaseTweenBehaviour>(Inactive::Include),
                                  std::back_inserter(behaviours));
            }
        }
        // Replaces the running transition. What the old behaviours have changed so far stays, and
        // the new ones start from it.
        Restart(_animationProcess, Animate(std::move(behaviours)));
    }

    // Takes the list by value, since the routine outlives the call to SetText that built it.
    Routine Animate(Behaviours behaviours) {
        for (bool arrived = behaviours.empty(); !arrived;) {
            const float dt = Processes().DeltaTime();
            arrived = true;
            for (const auto& behaviour : behaviours) {
                // The compound assignment runs Tween even when an earlier behaviour has not
                // arrived; a short-circuiting && would hold back the later ones.
                arrived &= behaviour->Tween(_defaultTransitionSpeed, dt);
            }
            // Also yields after the last step, so the routine ends one frame after arrival.
            co_yield NextFrame;
        }
    }

    std::vector<ItemConfig> _states;
    // Multiplied by dt to give the share of the gap covered in a frame, so a larger value is
    // faster.
    float _defaultTransitionSpeed = 10;
    RoutineHandle _animationProcess;
};

} // namespace

void AddStateComponents(ContentTypes& types) {
    types.Add<CanvasGroupTweenBehaviour>("CanvasGroupTweenBehaviour");
    types.Add<ColorTweenBehaviour>("ColorTweenBehaviour");
    types.Add<GuiViewStateChangerComponent>("GuiViewStateChangerComponent");
    types.Add<ReTranslateColorTweenBehaviour>("ReTranslateColorTweenBehaviour");
    types.Add<SetActiveTweenBehaviour>("SetActiveTweenBehaviour");
}

} // namespace Qel::Lumo::Client
