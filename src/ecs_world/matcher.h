#pragma once

#include <array>
#include <bit>
#include <compare>
#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <span>
#include <string>
#include <string_view>

namespace Qel::Lumo::Shared {

/// A set of component slots.
class ComponentMask {
public:
    static constexpr int Capacity = 384;

    static constexpr int WordBits = 64;
    static constexpr int WordCount = Capacity / WordBits;

    // Slots are never negative, and unsigned division is a plain shift.
    bool Has(int slot) const { return (_words[WordOf(slot)] >> BitOf(slot) & 1) != 0; }
    void Add(int slot) { _words[WordOf(slot)] |= std::uint64_t{1} << BitOf(slot); }
    void Remove(int slot) { _words[WordOf(slot)] &= ~(std::uint64_t{1} << BitOf(slot)); }
    /// The lowest member at or above `slot`, or `Capacity`.
    int NextFrom(int slot) const {
        while (slot < Capacity) {
            if (const std::uint64_t rest = _words[WordOf(slot)] >> BitOf(slot); rest != 0) {
                return slot + std::countr_zero(rest);
            }
            slot = static_cast<int>((WordOf(slot) + 1) * WordBits);
        }
        return Capacity;
    }
    /// Slots `64 * index` to `64 * index + 63`, lowest in bit 0.
    std::uint64_t Word(int index) const { return _words[index]; }

    auto operator<=>(const ComponentMask&) const = default;

private:
    friend struct MatcherRule;

    static std::size_t WordOf(int slot) { return static_cast<unsigned>(slot) / WordBits; }
    static unsigned BitOf(int slot) { return static_cast<unsigned>(slot) % WordBits; }

    std::array<std::uint64_t, Capacity / WordBits> _words{};
};

/// Which components an entity must and must not have, whatever its context.
struct MatcherRule {
    ComponentMask allOf;
    ComponentMask anyOf;
    ComponentMask noneOf;

    bool Matches(const ComponentMask& components) const;
    bool Mentions(int slot) const { return allOf.Has(slot) || anyOf.Has(slot) || noneOf.Has(slot); }
    /// "AllOf(Position, Velocity).NoneOf(Dead)".
    std::string ToString(std::span<const std::string_view> componentNames) const;
    /// Adds a slot to one of the masks; throws for a slot that no context has.
    static void Require(ComponentMask& mask, int slot);

    auto operator<=>(const MatcherRule&) const = default;
};

/// A rule that tests only the words of the mask that it mentions, for the groups that test it on every change.
class CompactMatcher {
public:
    explicit CompactMatcher(const MatcherRule& rule);

    bool Matches(const ComponentMask& components) const {
        std::uint64_t wrong = 0;
        std::uint64_t alternativesHeld = 0;
        for (int i = 0; i < _count; ++i) {
            const Word& word = _words[i];
            const std::uint64_t held = components.Word(word.index);
            wrong |= (word.allOf & ~held) | (word.noneOf & held);
            alternativesHeld |= word.anyOf & held;
        }
        return wrong == 0 && (!_hasAlternatives || alternativesHeld != 0);
    }

private:
    struct Word {
        std::uint64_t allOf = 0;
        std::uint64_t anyOf = 0;
        std::uint64_t noneOf = 0;
        int index = 0;
    };

    std::array<Word, ComponentMask::WordCount> _words{};
    int _count = 0;
    bool _hasAlternatives = false;
};

/// The changes of a group that a collector notes. Replacing a member's component counts as both.
enum class GroupEvent : std::uint8_t { Added, Removed, AddedOrRemoved };

template <class E>
class Matcher;

/// A matcher and the changes of its group to collect.
template <class E>
struct TriggerOnEvent {
    MatcherRule rule;
    GroupEvent event = GroupEvent::Added;
};

/// Matches the entities that have one component: `ClientMatcher::Health`.
template <class E>
struct ComponentMatcher {
    int index;

    constexpr ComponentMatcher(int slot) : index(slot) {}

    TriggerOnEvent<E> Added() const { return Matcher<E>(*this).Added(); }
    TriggerOnEvent<E> Removed() const { return Matcher<E>(*this).Removed(); }
    TriggerOnEvent<E> AddedOrRemoved() const { return Matcher<E>(*this).AddedOrRemoved(); }
};

/// Selects entities of type `E` by their components. Equal matchers share one group.
template <class E>
class Matcher {
public:
    /// Names no component yet; narrow it with the functions below.
    Matcher() = default;
    Matcher(ComponentMatcher<E> component) { MatcherRule::Require(_rule.allOf, component.index); }

    // Each takes component matchers or slot numbers.
    Matcher AllOf(auto... components) const { return With(&MatcherRule::allOf, {components...}); }
    Matcher AnyOf(auto... components) const { return With(&MatcherRule::anyOf, {components...}); }
    Matcher NoneOf(auto... components) const { return With(&MatcherRule::noneOf, {components...}); }

    TriggerOnEvent<E> Added() const { return {_rule, GroupEvent::Added}; }
    TriggerOnEvent<E> Removed() const { return {_rule, GroupEvent::Removed}; }
    TriggerOnEvent<E> AddedOrRemoved() const { return {_rule, GroupEvent::AddedOrRemoved}; }

    bool Matches(const E& entity) const { return _rule.Matches(entity.Components()); }
    const MatcherRule& Rule() const { return _rule; }
    std::string ToString() const { return _rule.ToString(E::Lookup::Info().componentNames); }

    bool operator==(const Matcher&) const = default;

private:
    Matcher With(ComponentMask MatcherRule::* mask, std::initializer_list<ComponentMatcher<E>> components) const {
        Matcher result = *this;
        for (const ComponentMatcher<E> component : components) {
            MatcherRule::Require(result._rule.*mask, component.index);
        }
        return result;
    }

    MatcherRule _rule;
};

} // namespace Qel::Lumo::Shared
