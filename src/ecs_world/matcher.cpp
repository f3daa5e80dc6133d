/*
 * Tests component masks 64 slots at a time against required, alternative and forbidden slots.
 * `MatcherRule` walks all the words, while `CompactMatcher` gives the same answer from the few
 * words that its rule mentions.
 */
#include "ecs_world/matcher.h"

#include "base/format.h"
#include "ecs_world/ecs_exception.h"

namespace Qel::Lumo::Shared {

CompactMatcher::CompactMatcher(const MatcherRule& rule) {
    for (int index = 0; index < ComponentMask::WordCount; ++index) {
        const Word word{rule.allOf.Word(index), rule.anyOf.Word(index), rule.noneOf.Word(index), index};
        // A rule on slots 3 and 70 keeps words 0 and 1 out of six; each carries its index to find
        // its counterpart in the tested mask.
        if ((word.allOf | word.anyOf | word.noneOf) != 0) {
            _words[_count++] = word;
        }
        _hasAlternatives = _hasAlternatives || word.anyOf != 0;
    }
}

bool MatcherRule::Matches(const ComponentMask& components) const {
    std::uint64_t wrong = 0;
    std::uint64_t alternatives = 0;
    std::uint64_t alternativesHeld = 0;
    for (std::size_t word = 0; word < components._words.size(); ++word) {
        const std::uint64_t held = components._words[word];
        // Collects required bits that are missing and forbidden bits that are present; a single
        // one fails the rule.
        wrong |= (allOf._words[word] & ~held) | (noneOf._words[word] & held);
        alternatives |= anyOf._words[word];
        alternativesHeld |= anyOf._words[word] & held;
    }
    // One alternative held in any word is enough for all of them. Without alternatives that test
    // passes, so an empty rule matches everything.
    return wrong == 0 && (alternatives == 0 || alternativesHeld != 0);
}

std::string MatcherRule::ToString(std::span<const std::string_view> componentNames) const {
    std::string text;
    for (const auto& [title, mask] : {std::pair{"AllOf", allOf}, {"AnyOf", anyOf}, {"NoneOf", noneOf}}) {
        std::string names;
        for (int slot = mask.NextFrom(0); slot < std::ssize(componentNames); slot = mask.NextFrom(slot + 1)) {
            names += names.empty() ? "" : ", ";
            names += componentNames[slot];
        }
        if (!names.empty()) {
            text += Format("{0}{1}({2})", text.empty() ? "" : ".", title, names);
        }
    }
    return text;
}

void MatcherRule::Require(ComponentMask& mask, int slot) {
    // `ComponentMask::Add` does not check its slot, and -1 would become a huge word index.
    if (slot < 0 || slot >= ComponentMask::Capacity) {
        throw EcsException(Format("Cannot match component slot {0}!", slot),
                           "Check that the context has the component.");
    }
    mask.Add(slot);
}

} // namespace Qel::Lumo::Shared
