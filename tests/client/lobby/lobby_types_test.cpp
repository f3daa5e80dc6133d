/*
 * Checks the rules of lobby tabs and content highlights directly on the objects, with no game
 * started. The tab tests cover equality, conversion between quest tabs and quest types, and which
 * menu tab lights up for another. The highlight tests follow one controller through a sequence of
 * calls, where listeners, keys and group holders share its state, so the order of the calls
 * decides the results.
 */
#include <gmock/gmock.h>

#include "client/screens/content_highlight_controller.h"
#include "support/throws.h"

namespace Qel::Lumo::Client {
namespace {

using testing::ElementsAre;

// The first tab equals Hangar despite its other localization key, while Armory and ArmoryWeapons
// differ although they share one. The key is thus no part of a tab's identity.
TEST(LobbyTabs, CompareByTheirIds) {
    EXPECT_EQ(LobbyMenuTab("hangar", "another_key"), LobbyMenuTab::Hangar);
    EXPECT_NE(LobbyMenuTab::Armory, LobbyMenuTab::ArmoryWeapons);
    EXPECT_EQ(LobbyMenuTab::Armory.LocalizationKey, LobbyMenuTab::ArmoryWeapons.LocalizationKey);

    EXPECT_EQ(QuestTab::Main(), QuestTab::Main());
    // A tab made from a faction is not equal to one made from that faction's name as text, even
    // though the faction tab's id is that very name.
    EXPECT_NE(QuestTab(Model::Faction::Hermit), QuestTab(Model::Faction::Hermit.Name()));
    EXPECT_EQ(QuestTab(Model::Faction::Hermit).Id(), Model::Faction::Hermit.Name());
    // The event's name gets a suffix, "spring" becoming "spring_quests_event_tab", and
    // QuestTabToEventId takes it off again.
    const QuestTab event = QuestTab::EventTab("spring");
    EXPECT_EQ(event.Id(), "spring_quests_event_tab");
    EXPECT_TRUE(QuestTab::IsEventTab(event));
    EXPECT_FALSE(QuestTab::IsEventTab(QuestTab::Daily()));
    EXPECT_EQ(QuestTab::QuestTabToEventId(event), "spring");

    EXPECT_EQ(QuestTabExtensions::GetQuestTypeFromTab(event), Model::QuestType::Unique);
    EXPECT_EQ(QuestTabExtensions::GetQuestTypeFromTab(QuestTab::Weekly()), Model::QuestType::Weekly);
    EXPECT_EQ(QuestTabExtensions::ToQuestTab(Model::QuestType::Daily), QuestTab::Daily());
    // The value 7 is cast into the enum and has no tab to map to, so the conversion throws instead
    // of choosing a default.
    EXPECT_THAT(Testing::ThrownMessage([] { QuestTabExtensions::ToQuestTab(Model::QuestType{7}); }),
                testing::HasSubstr("tab"));
}

// A menu tab lights up for itself and for certain tabs it stands in for: MainScreen for Quests,
// Hangar for the armory's weapons and characters. Armory does not light up for ArmoryWeapons,
// despite their names.
TEST(TabHighlight, StandsInForTheTabsThatTheMenuLacks) {
    struct Case {
        LobbyMenuTab tab;
        // Empty when nothing is highlighted, in which case the tab stays unlit.
        Maybe<LobbyMenuTab> highlighted;
        bool lit;
    };
    const Case cases[] = {
        {LobbyMenuTab::MainScreen, LobbyMenuTab::Quests, true},
        {LobbyMenuTab::Hangar, LobbyMenuTab::ArmoryWeapons, true},
        {LobbyMenuTab::Hangar, LobbyMenuTab::ArmoryCharacters, true},
        {LobbyMenuTab::Hangar, LobbyMenuTab::Hangar, true},
        {LobbyMenuTab::ShopsHub, LobbyMenuTab::Hangar, false},
        {LobbyMenuTab::Armory, LobbyMenuTab::ArmoryWeapons, false},
        {LobbyMenuTab::MainScreen, {}, false},
    };
    for (const Case& each : cases) {
        EXPECT_EQ(TabHighlightHelper::IsHighlighted(each.tab, each.highlighted), each.lit)
            << each.tab.Name << " " << each.highlighted.ToString();
    }
}

// Three highlights give two "on" calls, since "SLOT" with "a" repeats "slot" with "A" but for
// case, and "B" is a new value. Resetting "other" is not heard, resetting everything gives the one
// "off", and the last reset finds nothing left to turn off.
TEST(ContentHighlight, KeysIgnoreCaseAndListenersHearOnlyChanges) {
    ContentHighlightController highlights;
    std::vector<std::string> heard;
    const auto listener =
        highlights.AddListener("Slot", [&] { heard.emplace_back("on"); }, [&] { heard.emplace_back("off"); });

    highlights.Highlight("slot", "A");
    highlights.Highlight("SLOT", "a");
    EXPECT_TRUE(highlights.IsHighlighted("Slot", HighlightRequiredValue::Specified("A")));
    EXPECT_TRUE(highlights.IsHighlighted("slot", HighlightRequiredValue::Any()));
    EXPECT_FALSE(highlights.IsHighlighted("slot", HighlightRequiredValue::Specified("B")));
    highlights.Highlight("slot", "B");
    highlights.ResetHighlight("other");
    highlights.ResetAllHighlights();
    highlights.ResetHighlight("slot");
    EXPECT_THAT(heard, ElementsAre("on", "on", "off"));
    EXPECT_FALSE(highlights.HasHighlightFor("slot"));

    // Unsubscribing twice is allowed, and the highlight that follows leaves the count at three.
    listener->Unsubscribe();
    listener->Unsubscribe();
    highlights.Highlight("slot", "C");
    EXPECT_EQ(heard.size(), 3U);
}

TEST(ContentHighlight, AGroupIsTakenOnceForEachKey) {
    ContentHighlightController highlights;
    HighlightGroupHolder held = highlights.TakeGroup("pads", "slot");
    EXPECT_FALSE(highlights.IsGroupFree("pads", "slot"));
    EXPECT_TRUE(highlights.IsGroupFree("pads", "weapon"));
    // The same group name under another key is a group of its own, so this succeeds while "slot"
    // is held.
    static_cast<void>(highlights.TakeGroup("pads", "weapon"));
    // The message puts the key before the group, the reverse of the argument order.
    EXPECT_THAT(Testing::ThrownMessage([&] { static_cast<void>(highlights.TakeGroup("pads", "slot")); }),
                testing::HasSubstr("Group(`slot/pads`) already taken"));
    held.Release();
    EXPECT_TRUE(highlights.IsGroupFree("pads", "slot"));
}

TEST(ContentHighlight, AStaleHolderLeavesTheGroupToItsNextHolder) {
    ContentHighlightController highlights;
    HighlightGroupHolder stale = highlights.TakeGroup("pads", "slot");
    stale.Release();
    HighlightGroupHolder current = highlights.TakeGroup("pads", "slot");
    // The group has been taken again since the first release, so a second release by the old
    // holder must not free it, although group and key are the same.
    stale.Release();
    EXPECT_FALSE(stale.IsHeld());
    EXPECT_FALSE(highlights.IsGroupFree("pads", "slot"));

    // Moving hands over the hold: releasing the emptied holder changes nothing, and the group
    // becomes free when the new one releases it.
    HighlightGroupHolder moved = std::move(current);
    current.Release();
    EXPECT_FALSE(highlights.IsGroupFree("pads", "slot"));
    moved.Release();
    EXPECT_TRUE(highlights.IsGroupFree("pads", "slot"));
}

// Any carries no value and sets IsAny, which keeps it unequal to a specified value; two specified
// ones are equal when their values are.
TEST(ContentHighlight, TheRequiredValueReadsAsARecord) {
    EXPECT_EQ(HighlightRequiredValue::Any().ToString(), "HighlightRequiredValue { Value = None(), IsAny = True }");
    EXPECT_EQ(HighlightRequiredValue::Specified("x"), HighlightRequiredValue::Specified("x"));
    EXPECT_NE(HighlightRequiredValue::Specified("x"), HighlightRequiredValue::Any());
}

} // namespace
} // namespace Qel::Lumo::Client
