/*
 * Reads a state graph from content and then turns the names inside it into indices. The Describe
 * functions only store names and values. OnLoaded runs on the finished graph, hashes the
 * parameters' names and links each transition, condition, blend and speed to what it names. An
 * unknown name throws there, so a graph that has loaded holds indices that are in range.
 */
#include "platform/animation/animator_graph.h"

#include <algorithm>
#include <array>

namespace Qel::Platform {

// Greater and Less are strict. The last line serves both other tests: with NotEqual, value 0 and
// actual 1 it compares false with false, so the condition holds.
bool AnimatorGraph::Condition::Holds(double actual) const {
    if (test == Test::Greater || test == Test::Less) {
        return test == Test::Greater ? actual > value : actual < value;
    }
    return (actual == value) == (test == Test::Equal);
}

void AnimatorGraph::Transition::Describe(Fields& fields) {
    fields.Required("to", to);
    fields("when", when);
    fields("exitTime", exitTime);
    fields("fade", fade);
    // This needs both fields read first. An exit time that content gives is kept, even 0, because
    // only its presence is tested.
    if (when.empty() && !exitTime) {
        exitTime = 1;
    }
}

void AnimatorGraph::Motion::Describe(Fields& fields) {
    fields("at", at);
    fields.Required("clip", clip);
}

void AnimatorGraph::State::Describe(Fields& fields) {
    AssetRef<AnimationClip> clip;
    fields.Required("name", name);
    fields("clip", clip);
    fields("blend", motions);
    fields("blendBy", blendBy);
    fields("speed", speed);
    fields("speedBy", speedBy);
    fields("transitions", transitions);
    fields("actions", actions);
    // A single clip is shorthand for a motion at 0. If content gives a blend as well, the clip
    // joins it and the state then needs a blend parameter.
    if (clip) {
        motions.push_back({0, clip});
    }
    // Ascending order puts neighbouring clips of the blend side by side. Motions with the same
    // `at` keep their order, with the single clip last among those at 0.
    std::ranges::stable_sort(motions, {}, &Motion::at);
}

void AnimatorGraph::Layer::Describe(Fields& fields) {
    fields("name", name);
    fields("weight", weight);
    fields.Required("states", states);
    fields("fromAnyState", fromAnyState);
}

// The first match wins, so a later state whose name is equal or has the same hash can't be reached
// by key.
std::optional<std::size_t> AnimatorGraph::Layer::FindState(AnimatorKey key) const {
    const auto found = std::ranges::find(states, key.hash, [](const State& state) { return AnimatorHash(state.name); });
    return found != states.end() ? std::optional<std::size_t>(found - states.begin()) : std::nullopt;
}

void AnimatorGraph::Describe(Fields& fields) {
    fields("parameters", parameters);
    fields.Required("layers", layers);
}

void AnimatorGraph::OnLoaded() {
    // This must come before any linking, which searches these hashes. They follow the order of
    // `parameters`, so one index fits both.
    for (const auto& [name, parameter] : parameters) {
        _parameterHashes.push_back(AnimatorHash(name));
    }
    for (Layer& layer : layers) {
        if (layer.states.empty()) {
            throw ArgumentException(Format("the layer '{0}' has no states", layer.name));
        }
        Link(layer.fromAnyState, layer);
        for (State& state : layer.states) {
            Link(state.transitions, layer);
            // With a single motion there is nothing to blend, so `blendBy` is not looked up.
            if (state.motions.size() > 1) {
                state.blendParameter = RequireParameter(state.blendBy);
            }
            if (!state.speedBy.empty()) {
                state.speedParameter = RequireParameter(state.speedBy);
            }
        }
    }
}

std::optional<std::size_t> AnimatorGraph::FindParameter(AnimatorKey key) const {
    const auto found = std::ranges::find(_parameterHashes, key.hash);
    return found != _parameterHashes.end() ? std::optional<std::size_t>(found - _parameterHashes.begin())
                                           : std::nullopt;
}

std::size_t AnimatorGraph::RequireParameter(const std::string& name) const {
    const std::optional<std::size_t> index = FindParameter(name);
    if (!index) {
        throw ArgumentException(Format("there is no parameter '{0}'", name));
    }
    return *index;
}

// Targets are looked up in the given layer alone, so a transition can't lead into another layer.
void AnimatorGraph::Link(std::vector<Transition>& transitions, const Layer& layer) const {
    for (Transition& transition : transitions) {
        const std::optional<std::size_t> target = layer.FindState(transition.to);
        if (!target) {
            throw ArgumentException(Format("there is no state '{0}'", transition.to));
        }
        transition.target = *target;
        for (Condition& condition : transition.when) {
            condition.parameter = RequireParameter(condition.name);
        }
    }
}

void DescribeValue(Fields& fields, AnimatorGraph::Parameter& parameter) {
    if (!fields.IsReading()) {
        return;
    }
    const Document& source = fields.Source();
    // A trigger keeps its initial value of 0; a flag becomes 1 or 0.
    parameter.isTrigger = source == Document("trigger");
    if (!parameter.isTrigger) {
        parameter.initial = source.IsBool() ? source.AsBool() : source.AsDouble();
    }
}

void DescribeValue(Fields& fields, AnimatorGraph::Condition& condition) {
    using Test = AnimatorGraph::Condition::Test;
    if (!fields.IsReading()) {
        return;
    }
    const std::vector<std::string> words = Text::Split(fields.Source().AsText(), ' ', false);
    // "Grounded" becomes Grounded != 0 and "not Grounded" becomes Grounded == 0. The parameter's
    // index stays 0 until Link sets it.
    if (words.size() == 1 || (words.size() == 2 && words[0] == "not")) {
        condition = {words.back(), words.size() == 1 ? Test::NotEqual : Test::Equal};
        return;
    }
    // The order must match that of `Test`, because the position found is cast to it: "Speed > 0.5"
    // finds position 0, which is Greater.
    constexpr std::array<std::string_view, 4> SymbolOfTest{">", "<", "==", "!="};
    const auto symbol = std::ranges::find(SymbolOfTest, words.size() == 3 ? words[1] : "");
    const auto value = symbol != SymbolOfTest.end() ? Text::TryParseDouble(words[2]) : std::nullopt;
    if (!value) {
        fields.Source().Fail("a condition is 'Name', 'not Name' or a comparison such as 'Name > 0.5'");
    }
    condition = {words[0], static_cast<Test>(symbol - SymbolOfTest.begin()), *value};
}

} // namespace Qel::Platform
