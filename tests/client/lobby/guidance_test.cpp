#include "client/lobby/flow/lobby_content.h"
#include "client/lobby/guidance/content_highlight_controller.h"
#include "client/support/gui_stage.h"

namespace Qel::Lumo::Client {
namespace {

class Guidance : public GuiStage {
protected:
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

    highlights.Highlight("SLOT", "Brawler");
    EXPECT_TRUE(Lit("Any/Mark"));
    EXPECT_NE(Lit("First/Mark"), Lit("Second/Mark"));
    EXPECT_TRUE(Lit("First/Mark") || Lit("Second/Mark"));
    EXPECT_FALSE(Lit("Other/Mark"));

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
    EXPECT_FALSE(Lit("First/Mark") || Lit("Second/Mark") || Lit("Other/Mark"));
    EXPECT_TRUE(Lit("Keyless/Mark"));

    highlights.Highlight("slot", "brawler");
    gui.CloseAll();
    Run(0.1F);
    EXPECT_TRUE(highlights.IsGroupFree("pads", "slot"));
}

} // namespace
} // namespace Qel::Lumo::Client
