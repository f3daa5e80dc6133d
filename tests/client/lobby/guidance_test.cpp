/*
 * Tests two guidance components built from YAML views. Highlight marks follow a shared
 * ContentHighlightController: a key and a value are highlighted there, and the matching marks
 * light up. The tutorial pager follows its model instead: events sent to the model move its index,
 * which decides the visible page and buttons.
 */
#include "client/gui/binding/model_components.h"
#include "client/lobby/flow/lobby_content.h"
#include "client/screens/content_highlight_controller.h"
#include "client/support/gui_stage.h"

namespace Qel::Lumo::Client {
namespace {

class Guidance : public GuiStage {
protected:
    // Types() has to be static, because it is called for the base class before this object exists.
    // The controller is bound in the body, by which time it has been built.
    Guidance() : GuiStage(Types()) { container.BindReference<IContentHighlightController>(highlights); }

    static ContentTypes Types() {
        ContentTypes types = GuiContent();
        AddLobbyContent(types);
        return types;
    }

    bool Lit(std::string_view mark) const { return Part(mark).IsActive(); }

    ContentHighlightController highlights;
};

TEST_F(Guidance, AMarkLightsForItsKeyAndOneOfAGroupAtATime) {
    // Some marks start in the state opposite to the expected one. Other's mark starts lit and must
    // be put out as soon as the view opens, while Keyless has no key and so must keep the state it
    // was given.
    Show(R"(
children:
  - {name: Any, ContentHighlight: {key: slot, objects: ["@Any/Mark"]}, children: [{name: Mark, active: false}]}
  - name: First
    components:
      - StaticIdTracker: {id: brawler}
      - ContentHighlight: {key: slot, anyValue: false, requiredValue: "@First", group: pads, objects: ["@First/Mark"]}
    children: [{name: Mark, active: false}]
  - name: Second
    components:
      - StaticIdTracker: {id: brawler}
      - ContentHighlight: {key: slot, anyValue: false, requiredValue: "@Second", group: pads, objects: ["@Second/Mark"]}
    children: [{name: Mark, active: false}]
  - name: Other
    components:
      - StaticIdTracker: {id: brawler}
      - ContentHighlight: {key: slot, anyValue: false, requiredValue: "@Other", ifNotEqual: true, objects: ["@Other/Mark"]}
    children: [{name: Mark, active: true}]
  - {name: Keyless, ContentHighlight: {objects: ["@Keyless/Mark"]}, children: [{name: Mark, active: true}]}
)",
         std::make_shared<ModelsComponentContainer>());
    EXPECT_FALSE(Lit("Any/Mark"));
    EXPECT_FALSE(Lit("Other/Mark"));
    EXPECT_TRUE(Lit("Keyless/Mark"));

    // Key and value differ from the YAML in case only, and still have to match.
    highlights.Highlight("SLOT", "Brawler");
    EXPECT_TRUE(Lit("Any/Mark"));
    // Both pads match, but they share a group, so exactly one is lit. The test does not fix which
    // one.
    EXPECT_NE(Lit("First/Mark"), Lit("Second/Mark"));
    EXPECT_TRUE(Lit("First/Mark") || Lit("Second/Mark"));
    EXPECT_FALSE(Lit("Other/Mark"));

    // No element has this id, so the two pads go dark and give their group back. Any accepts every
    // value, and Other, which is inverted, lights just because the value is not its own.
    highlights.Highlight("slot", "jumper");
    EXPECT_TRUE(Lit("Any/Mark"));
    EXPECT_FALSE(Lit("First/Mark"));
    EXPECT_FALSE(Lit("Second/Mark"));
    EXPECT_TRUE(Lit("Other/Mark"));
    EXPECT_TRUE(highlights.IsGroupFree("pads", "slot"));

    highlights.Highlight("slot", "brawler");
    EXPECT_NE(Lit("First/Mark"), Lit("Second/Mark"));
    highlights.ResetHighlight("slot");
    EXPECT_FALSE(Lit("Any/Mark"));
    // After a reset the inverted mark is dark too: having no highlight does not count as a value
    // that differs.
    EXPECT_FALSE(Lit("First/Mark") || Lit("Second/Mark") || Lit("Other/Mark"));
    EXPECT_TRUE(Lit("Keyless/Mark"));

    highlights.Highlight("slot", "brawler");
    // Closing the view while a pad is lit must release the group, or later views could never light
    // a mark in it.
    gui.CloseAll();
    Run(0.1F);
    EXPECT_TRUE(highlights.IsGroupFree("pads", "slot"));
}

TEST_F(Guidance, APagerShowsOnePageAndTheButtonsThatFitIt) {
    const std::string pager = R"(
components:
  - GuiViewComponentTutorialScroller: {id: input, nextButton: "@Next", backButton: "@Back", battleButton: "@Battle",
                                       steps: [STEPS]}
children: [{name: Next}, {name: Back}, {name: Battle}, {name: First}, {name: Second}, {name: Third}]
)";
    const auto open = [&](const std::string& steps) {
        std::string yaml = pager;
        // Replaces the five letters of the placeholder with the list of pages, so one layout
        // serves pagers of different lengths.
        yaml.replace(yaml.find("STEPS"), 5, steps);
        const auto model = std::make_shared<ModelsComponentContainer>();
        auto& input = model->Registry<ModelTutorialScrollerComponent>("input");
        Show(yaml, model);
        // The local shared pointer ends here, so the returned address relies on the model that was
        // handed to Show.
        return &input;
    };
    // Packs visibility into one string, a digit for each name in the order given: "100100" means
    // that the first and fourth parts are shown.
    const auto shown = [this](std::initializer_list<const char*> names) {
        std::string all;
        for (const char* name : names) {
            all += Part(name).IsActive() ? "1" : "0";
        }
        return all;
    };

    open(R"("@First")");
    // A single page is both first and last, so neither Next nor Back is shown and the battle
    // button appears at once.
    EXPECT_EQ(shown({"Next", "Back", "Battle", "First"}), "0011");
    gui.CloseAll();
    Run(0.1F);

    ModelTutorialScrollerComponent* three = open(R"("@First", "@Second", "@Third")");
    EXPECT_EQ(shown({"Next", "Back", "Battle", "First", "Second", "Third"}), "100100");
    int changes = 0;
    SubscribeAggregator counting;
    counting.ListenEvent(three->index, [&changes] { ++changes; });
    // Three steps forward over three pages: the index goes 0, 1, 2 and then stays, so there are
    // two changes and not three.
    for (int step = 0; step < 3; ++step) {
        three->OnEvent.Dispatch(nullptr, GameEventSimpleArg<std::string>("next"));
    }
    EXPECT_EQ(three->index.Value(), 2);
    EXPECT_EQ(changes, 2);
    EXPECT_EQ(shown({"Next", "Back", "Battle", "First", "Second", "Third"}), "011001");
    // An unknown event is ignored. Only "back" counts, taking the index from 2 to 1, where both
    // Next and Back are shown and the battle button is hidden again.
    three->OnEvent.Dispatch(nullptr, GameEventSimpleArg<std::string>("up"));
    three->OnEvent.Dispatch(nullptr, GameEventSimpleArg<std::string>("back"));
    EXPECT_EQ(shown({"Next", "Back", "Battle", "First", "Second", "Third"}), "110010");
}

} // namespace
} // namespace Qel::Lumo::Client
