/*
 * Checks what the UI hands over for drawing: triangles and their batches, the runs that rich text
 * is split into, and the outlines of round shapes. Where a draw list is needed, a test shows a
 * piece of YAML through the stage, calls Draw and reads the list it gets, in places changing an
 * object and drawing again. Two helpers make a list easy to assert on, one as a covered area and
 * one as a plain row of numbers. The markup tests borrow only the stage's theme, and the outline
 * test needs no stage.
 */
#include "platform/ui/canvas.h"
#include "platform/ui/image.h"
#include "platform/ui/label.h"
#include "platform/ui/shapes.h"
#include "platform/ui/theme.h"
#include "platform/ui/ui_stage.h"

namespace Qel::Platform {
namespace {

class Drawing : public UiStage {
protected:
    /// Square pixels of the draw list, each counted by its opacity.
    float CoveredArea() {
        // Triangles that overlap are each counted in full, so the sum can exceed the area of the
        // screen.
        const UiDrawList& list = ui.Draw();
        float area = 0;
        for (std::size_t i = 0; i < list.indices.size(); i += 3) {
            const UiVertex& a = list.vertices.at(list.indices[i]);
            const UiVertex& b = list.vertices.at(list.indices[i + 1]);
            const UiVertex& c = list.vertices.at(list.indices[i + 2]);
            const glm::vec2 u = b.position - a.position;
            const glm::vec2 v = c.position - a.position;
            // Half the cross product of two edges is the triangle's area, and the absolute value
            // makes the winding irrelevant. The three alpha bytes are averaged and scaled to 0..1:
            // a right triangle with legs of 10 and alphas 255, 255 and 0 adds 50 * 510 / 765,
            // about 33.3.
            area += std::abs(u.x * v.y - u.y * v.x) / 2 * static_cast<float>(a.color[3] + b.color[3] + c.color[3]) /
                    (3 * 255);
        }
        return area;
    }
};

/// A draw list in a form that tests can compare.
std::vector<float> Flattened(const UiDrawList& list) {
    std::vector<float> numbers;
    // Following the indices instead of the vertex array makes two lists equal when they draw the
    // same corners in the same order, however their vertices are numbered or shared.
    for (const std::uint32_t index : list.indices) {
        const UiVertex& corner = list.vertices.at(index);
        numbers.insert(numbers.end(), {corner.position.x, corner.position.y, corner.uv.x, corner.uv.y});
        numbers.insert(numbers.end(), corner.color.begin(), corner.color.end());
        numbers.insert(numbers.end(),
                       {corner.local.x, corner.local.y, corner.form.x, corner.form.y, corner.form.z, corner.form.w,
                        static_cast<float>(corner.outline), static_cast<float>(corner.band)});
    }
    for (const UiBatch& batch : list.batches) {
        numbers.insert(numbers.end(), {static_cast<float>(batch.clip.x), static_cast<float>(batch.clip.z),
                                       static_cast<float>(batch.firstIndex), static_cast<float>(batch.indexCount)});
    }
    return numbers;
}

// Each case draws once before its change, so that anything kept from the first drawing could
// wrongly show up in the second. The expected list comes from showing the final state afresh,
// which has no earlier drawing of its own objects to lean on. The two cases with an empty change
// check that drawing again alters nothing.
TEST_F(Drawing, AShapeDrawnAgainShowsWhatIsThereNow) {
    const std::string square =
        "{name: Square, Rect: {size: 200, at: [0, 0]}, Image: {color: white, corner: 12, glow: 9}}";
    const std::string group = "- {name: Group, CanvasGroup: 1, Rect: {}, children: [" + square + "]}";
    const std::tuple<std::string, std::function<void()>, std::string> cases[] = {
        {group, [] {}, group},
        {group, [this] { Named("Square").Get<Image>().SetColor(Color::Black); },
         "- {name: Group, CanvasGroup: 1, Rect: {}, children: [{name: Square, Rect: {size: 200, at: [0, 0]}, Image: "
         "{color: black, corner: 12, glow: 9}}]}"},
        {group, [this] { ElementOf("Square").SetAnchoredPosition({30, -20}); },
         "- {name: Group, CanvasGroup: 1, Rect: {}, children: [{name: Square, Rect: {size: 200, at: [30, -20]}, Image: "
         "{color: white, corner: 12, glow: 9}}]}"},
        {group, [this] { Named("Group").Get<CanvasGroup>().SetAlpha(0.5f); },
         "- {name: Group, CanvasGroup: 0.5, Rect: {}, children: [" + square + "]}"},
        {"- use: Showcase/Ui", [] {}, "- use: Showcase/Ui"},
    };
    for (const auto& [before, change, after] : cases) {
        SCOPED_TRACE(after);
        Show(before);
        ui.Draw();
        change();
        player.Frames();
        // The numbers are copied out here because the next Show replaces the objects that this
        // list was drawn from.
        const std::vector<float> redrawn = Flattened(ui.Draw());
        Show(after);
        EXPECT_EQ(redrawn, Flattened(ui.Draw()));
    }
}

// A cover without a Rect fills its parent, here the whole screen. Every case but the first breaks
// one condition: full opacity, square corners, a complete fill or full size. In the last one the
// child of 9000 units would cover the screen, but its parent's mask is only 200 units wide.
TEST_F(Drawing, OnlyAnOpaqueCoverOfTheWholeScreenHidesTheWorld) {
    const std::pair<std::string, bool> cases[] = {
        {"Image: white", true},
        {"Image: {color: white, gradient: [white, 0.9]}", false},
        {"Image: white, CanvasGroup: 0.5", false},
        {"Image: {corner: 10}", false},
        {"Image: {amount: 0.9, fill: Down}", false},
        {"Rect: 200, Image: white", false},
        {"Rect: 200, Mask: {}, children: [{name: Inside, Rect: 9000, Image: white}]", false},
    };
    for (const auto& [parts, hides] : cases) {
        Show("- {name: Cover, " + parts + "}");
        EXPECT_EQ(ui.Draw().hidesWorld, hides) << parts;
    }
}

// The expected runs are "a" with its line break, the bold "b", the "c" at half size, and the icon
// with the text after it. The surplus closing color tag neither starts a fifth run nor shows in
// the last one, while "<3 " and a size that is no number stay as text.
TEST_F(Drawing, MarkupNestsAndWhatIsNotMarkupStaysText) {
    const auto runs = ParseRichText(
        "a<br><color=accent><b>b<size=50%>c</size></b></color></color><icon=gold><3 <size=x>", 20, ui.CurrentTheme());
    ASSERT_EQ(runs.size(), 4u);
    EXPECT_FALSE(runs[0].marks.color);
    EXPECT_TRUE(runs[2].marks.bold && runs[2].marks.color);
    EXPECT_EQ(runs[2].marks.scale, 0.5f);
    EXPECT_EQ(runs[3].icon, "gold");
    EXPECT_EQ(runs[3].text, "<3 <size=x>");
    EXPECT_EQ(runs[0].text, "a\n");
    EXPECT_FALSE(runs[3].marks.bold || runs[3].marks.color);
}

TEST_F(Drawing, EscapedTextIsShownAsItIsInsideMarkup) {
    // An unescaped closing tag in the middle would end the bold early, and the size tag would
    // change the scale. The text is joined over the runs because their number is not part of what
    // is promised.
    const auto runs = ParseRichText("<b>" + EscapeRichText("</b><size=800%>Rex<lt>") + "</b>!", 20, ui.CurrentTheme());
    std::string text;
    for (const TextRun& run : runs) {
        EXPECT_EQ(run.marks.bold, run.text != "!") << run.text;
        EXPECT_EQ(run.marks.scale, 1.0f);
        text += run.text;
    }
    EXPECT_EQ(text, "</b><size=800%>Rex<lt>!");
}

TEST_F(Drawing, TextWrapsOrShrinksToStayInsideAndEveryLetterHasAGlyph) {
    // The sample mixes Cyrillic, a symbol and a long word without a space to break at, so both the
    // choice of glyphs and the wrapping are put to the test.
    Show(R"(
- {name: Wrapped, Rect: [200, 400], Label: {text: "Съешь ещё ★ булок Donaudampfschifffahrtsgesellschaft", wrap: true}}
- {name: Shrunk, Rect: [200, 400], Label: {text: "Too long for its place", icon: sword}})");
    for (const char* name : {"Wrapped", "Shrunk"}) {
        Label& label = Named(name).Get<Label>();
        for (const TextBlock::Letter& letter : label.Arranged().Letters()) {
            // Glyph 0 is the one that fonts reserve for characters they lack.
            EXPECT_NE(letter.glyph.index, 0u) << name;
            // Pens are measured from the middle of the element, so a width of 200 runs from -100
            // to 100, with 0.1 to spare for rounding.
            EXPECT_GE(letter.pen.x, -100.1f) << name;
            // The advance is relative to the font size and has to be multiplied by the size shown.
            // A space may stick out at the end of a line, so only its pen position must lie
            // inside.
            EXPECT_LE(letter.pen.x + (letter.character == U' ' ? 0 : letter.advance * label.ShownSize()), 100.1f)
                << name;
        }
        EXPECT_EQ(label.ShownSize() < label.FontSize(), name == std::string("Shrunk"));
    }
}

TEST_F(Drawing, TheAtlasRecoversFromRunningFull) {
    Show("- {name: Digits, Label: {text: ABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789, shrink: false}}");
    // The count with every letter present is the measure for later: a letter that finds no room in
    // the atlas leaves fewer indices.
    const std::size_t complete = ui.Draw().indices.size();
    bool ranFull = false;
    // Each size asks for new glyphs, from 500 down in steps of 16 to 68 at the least, which makes
    // 28 sizes at most. The loop stops at the first drawing with letters missing, and shrink is
    // off so that the label keeps the size it is given.
    for (float size = 500; !ranFull && size > 64; size -= 16) {
        Named("Digits").Get<Label>().SetFontSize(size);
        ranFull = ui.Draw().indices.size() < complete;
    }
    EXPECT_TRUE(ranFull);
    // Nothing has changed since the incomplete drawing, so the very next one must bring all the
    // letters back at the same size.
    EXPECT_EQ(ui.Draw().indices.size(), complete);
}

TEST_F(Drawing, UnknownStylesAndIconsAreContentErrors) {
    for (const char* parts : {"Label: {style: Huge}", "Icon: no-such-icon", "Rect: {margin: [1, 2, 3]}"}) {
        EXPECT_THROW(Show(std::string("- {name: Bad, ") + parts + "}"), Exception) << parts;
    }
}

TEST_F(Drawing, TheShowcaseNeedsFewBatches) {
    Show("- use: Showcase/Ui");
    // Its five runs of one clip rectangle, each in a batch of shapes and one of text.
    EXPECT_LE(ui.Draw().batches.size(), 10u);
    // Few batches would also result from drawing next to nothing, so the covered area must exceed
    // one full screen.
    EXPECT_GT(CoveredArea(), 1920 * 1080);
}

// Shapes are drawn apart from text, without reading the atlas, unless that would change what covers what.
TEST_F(Drawing, ShapesJoinAnEarlierBatchOfShapesOnlyPastWhatTheyDoNotCover) {
    Show(R"(
- {name: Under, Rect: {size: 100, at: [-300, 0]}, Image: white}
- {name: Text, Rect: {size: [200, 50], at: [-300, 0]}, Label: {text: Over}}
- {name: Beside, Rect: {size: 100, at: [300, 0]}, Image: white}
- {name: Cover, Rect: {size: 100, at: [-300, 0]}, Image: black})");
    const UiDrawList& list = ui.Draw();
    ASSERT_EQ(list.batches.size(), 2u);
    EXPECT_TRUE(list.batches[0].shapes);
    // Two squares of two triangles each make 12 indices. Beside may move ahead of the text because
    // it lies 600 units away from it, so the order between them cannot be seen.
    EXPECT_EQ(list.batches[0].indexCount, 12u); // Under and Beside
    EXPECT_FALSE(list.batches[1].shapes);
    // Cover comes after the text that it hides.
    const auto cornerAt = [&](std::size_t index) { return list.vertices.at(list.indices.at(index)); };
    // The text has to open the second batch and the black square has to end it, which shows that
    // one batch holds both and that Cover is still painted after the text.
    EXPECT_EQ(cornerAt(list.batches[1].firstIndex).band, UiBand::None);
    EXPECT_EQ(cornerAt(list.indices.size() - 1).band, UiBand::Fill);
    EXPECT_EQ(cornerAt(list.indices.size() - 1).color, (std::array<std::uint8_t, 4>{0, 0, 0, 255}));
    EXPECT_EQ(list.batches[1].firstIndex + list.batches[1].indexCount, list.indices.size());
}

TEST(Shapes, RoundPartsStayWithinAFractionOfAPixelOfTheCurveInFewerPiecesWhenSmall) {
    struct Case {
        UiShape shape;
        float radius; ///< of the curve, in units
        float pixelsPerUnit;
        bool fewer; ///< than without the pixels
    };
    for (const auto [shape, radius, pixelsPerUnit, fewer] :
         std::initializer_list<Case>{{UiShape::Ellipse, 8, 1, true},
                                     {UiShape::Ellipse, 30, 0.667f, true},
                                     {UiShape::Ellipse, 60, 2, false},
                                     {UiShape::Ellipse, 400, 3, false},
                                     {UiShape::Rounded, 6, 1, true},
                                     {UiShape::Rounded, 20, 2, false}}) {
        SCOPED_TRACE(testing::Message() << EnumName(shape) << " of " << radius << " at " << pixelsPerUnit);
        const Rect rect = shape == UiShape::Ellipse ? Rect{0, 0, 2 * radius, 2 * radius} : Rect{0, 0, 200, 100};
        const std::vector<Vector2> outline = OutlineOf(shape, rect, radius, pixelsPerUnit);
        const std::vector<Vector2> before = OutlineOf(shape, rect, radius);
        EXPECT_EQ(outline.size() < before.size(), fewer);
        // Together with the check above, this demands exactly the old number of points wherever
        // fewer is false.
        EXPECT_LE(outline.size(), before.size());
        // Where an edge runs along a curve, its middle lies within the tolerance of it, unless the old count was
        // coarser.
        float worst = 0;
        for (std::size_t i = 0; i < outline.size(); ++i) {
            const Vector2 from = outline[i];
            const Vector2 to = outline[(i + 1) % outline.size()];
            const Vector2 middle = (from + to) / 2;
            // Clamping finds the centre of the nearest corner's circle, and for the ellipse, whose
            // rectangle is 2 * radius on each side, always its one centre. Straight sides come
            // through the condition below but add nothing: for radius 20, the top side from x 20
            // to 180 has its middle at (100, 0) and its centre at (100, 20), exactly one radius
            // away.
            const Vector2 centre{Clamp(middle.x, radius, rect.width - radius),
                                 Clamp(middle.y, radius, rect.height - radius)};
            if (Distance(from, centre) > radius - 1e-3f && Distance(to, centre) > radius - 1e-3f) {
                // The gap between an edge's middle and the curve is in units, so it is scaled to
                // pixels. A circle of radius 8 at one pixel per unit, cut into 17 equal pieces,
                // strays by 0.136, while 16 pieces would stray by 0.154 and fail.
                worst = std::max(worst, (radius - Distance(middle, centre)) * pixelsPerUnit);
            }
        }
        if (fewer) {
            EXPECT_LT(worst, 0.151f);
        }
    }
}

} // namespace
} // namespace Qel::Platform
