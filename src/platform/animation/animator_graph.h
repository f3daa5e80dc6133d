#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "base/ordered_map.h"
#include "platform/animation/clip.h"
#include "platform/assets/asset_fields.h"

namespace Qel::Platform {

class Animator;

/// The hash of a state's or a parameter's name: 32-bit FNV-1a. It travels between peers, so it must never change.
constexpr std::int32_t AnimatorHash(std::string_view name) {
    std::uint32_t hash = 2166136261U;
    for (const char character : name) {
        hash = (hash ^ static_cast<unsigned char>(character)) * 16777619U;
    }
    return static_cast<std::int32_t>(hash);
}

/// A state or a parameter, given by its name or by the hash of that.
struct AnimatorKey {
    std::int32_t hash;

    constexpr AnimatorKey(std::int32_t nameHash) : hash(nameHash) {}
    constexpr AnimatorKey(const char* name) : hash(AnimatorHash(name)) {}
    constexpr AnimatorKey(std::string_view name) : hash(AnimatorHash(name)) {}
    AnimatorKey(const std::string& name) : hash(AnimatorHash(name)) {}
};

/// Something that happens when an animator enters or leaves a state. All animators of a graph share it.
class AnimatorStateAction : public ContentRecord {
public:
    virtual void OnStateEnter(Animator&) const {}
    virtual void OnStateExit(Animator&) const {}
};

/// The states of an animator and the ways between them. docs/content.md has an example.
struct AnimatorGraph final : ContentRecord {
    /// In content: its first value (a number or a flag), or the word "trigger".
    struct Parameter {
        double initial = 0;
        bool isTrigger = false;
    };

    /// In content: "Name", "not Name", or "Name > 0.5" with one of > < == !=.
    struct Condition {
        enum class Test { Greater, Less, Equal, NotEqual };

        std::string name;
        Test test = Test::NotEqual;
        double value = 0;
        std::size_t parameter = 0;

        bool Holds(double actual) const;
    };

    struct Transition {
        std::string to;
        std::vector<Condition> when;
        std::optional<float> exitTime; ///< A fraction of the state's length; 1 by default if there is no condition.
        float fade = 0;                ///< Seconds.
        std::size_t target = 0;

        void Describe(Fields& fields);
    };

    /// A clip, and the value of the state's blend parameter at which it plays alone.
    struct Motion {
        float at = 0;
        AssetRef<AnimationClip> clip;

        void Describe(Fields& fields);
    };

    /// Plays one `clip`, nothing, or a `blend` of clips that run in step.
    struct State {
        std::string name;
        std::vector<Motion> motions;
        std::string blendBy;
        float speed = 1;
        std::string speedBy;
        std::vector<Transition> transitions;
        std::vector<AssetRef<AnimatorStateAction>> actions;
        std::optional<std::size_t> blendParameter;
        std::optional<std::size_t> speedParameter;

        void Describe(Fields& fields);
    };

    /// Starts in its first state.
    struct Layer {
        std::string name;
        float weight = 1;
        std::vector<State> states;
        std::vector<Transition> fromAnyState;

        void Describe(Fields& fields);
        std::optional<std::size_t> FindState(AnimatorKey key) const;
    };

    OrderedMap<std::string, Parameter> parameters;
    std::vector<Layer> layers;

    void Describe(Fields& fields) override;
    void OnLoaded() override;
    std::optional<std::size_t> FindParameter(AnimatorKey key) const;

private:
    std::size_t RequireParameter(const std::string& name) const;
    void Link(std::vector<Transition>& transitions, const Layer& layer) const;

    std::vector<std::int32_t> _parameterHashes;
};

void DescribeValue(Fields& fields, AnimatorGraph::Parameter& parameter);
void DescribeValue(Fields& fields, AnimatorGraph::Condition& condition);

} // namespace Qel::Platform
