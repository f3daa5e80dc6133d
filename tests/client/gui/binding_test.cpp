/*
 * Checks how views built from text descriptions follow a model whose components are found by id.
 * The fixture owns the model; tests show a view on it, then change the model or click, and read
 * the labels back. The tab tests register a tabs controller's view model in that same model, so
 * tabs travel the same path as other components. The last test records analytics events as text,
 * so that a whole run can be compared at once.
 */
#include "client/gui/binding/button.h"
#include "client/gui/binding/controller_with_analytics.h"
#include "client/gui/binding/tabs.h"
#include "client/support/gui_stage.h"
#include "platform/ui/label.h"

namespace Qel::Lumo::Client {
namespace {

class Binding : public GuiStage {
protected:
    static SharedModels Row(const std::string& text) {
        const auto row = std::make_shared<ModelsComponentContainer>();
        row->Text("index", "-");
        row->Text("text", text);
        return row;
    }

    // Lets frames pass first so that pending changes reach the view, then joins the named label of
    // each child. One string such as "abc" thus checks count, order and content together. Each
    // child must have a descendant of that name, since the result is used unchecked.
    std::string Texts(std::string_view parent, std::string_view label) {
        player.Frames();
        std::string texts;
        for (const SceneObject* child : Part(parent).Children()) {
            texts += child->FindDescendant(label)->Get<Label>().Text();
        }
        return texts;
    }

    SharedModels model = std::make_shared<ModelsComponentContainer>();
};

TEST_F(Binding, ComponentsFollowIdsThatComeAndGo) {
    Show(R"(
GuiViewComponentRichText: {id: name, label: "@Name", format: "[{0}]"}
children: [{name: Name, Label: unbound}]
)",
         model);
    EXPECT_EQ(UnboundIds(View()).size(), 1U);

    const auto first = std::make_shared<ModelComponentText>();
    model->RegistryComponent("name", first).Text.Set("a");
    EXPECT_EQ(TextOf("Name"), "[a]");
    // The component outlives its removal from the model. Writing to it afterwards must not reach
    // the label, which keeps its last text until a new component comes under the same id.
    model->ComponentsModels.Remove("name");
    first->Text.Set("stale");
    EXPECT_EQ(TextOf("Name"), "[a]");
    model->Text("name", "b");
    EXPECT_EQ(TextOf("Name"), "[b]");
}

TEST_F(Binding, AListFollowsAddRemoveClearAndRebindAndLeavesNothing) {
    auto& list = model->Container("rows");
    const SharedModels kept = Row("a");
    list.Model.Add("a", kept);
    const auto screen = Show(R"(
GuiViewComponentContainingInnerView: {id: rows, viewName: UI/PopUps/BlockMessage, pivot: "@Rows"}
children: [{name: Rows, Column: {}}]
)",
                             model);
    list.Model.Add("b", Row("b"));
    list.Model.Add("c", Row("c"));
    EXPECT_EQ(Texts("Rows", "Text"), "abc");

    // Taken while row a still comes first, and read before Texts lets a frame pass, so it shows
    // that the write to the dropped row did not get through.
    const Label& removed = Part("Text").Get<Label>();
    list.Model.Remove("a");
    kept->Get<ModelComponentText>("text").Text.Set("stale");
    EXPECT_EQ(removed.Text(), "a");
    EXPECT_EQ(Texts("Rows", "Text"), "bc");

    list.FillWith(std::vector<std::string>{"x", "y"}, std::identity(),
                  [](auto&, auto& row, const std::string& text) { row.Text("text", text); });
    EXPECT_EQ(Texts("Rows", "Text"), "xy");
    // Five rows have been built by now, a, b, c, x and y, but two are left. Three holds fit those
    // two and the screen, so a row that goes has to give its template back.
    EXPECT_EQ(heldTemplates.size(), 3U);

    // Keeps the detached container alive, because list is a reference into it and is used again
    // below. The z added there must not show, as the view now follows the new container under the
    // same id.
    const auto old = model->ComponentsModels["rows"];
    model->ComponentsModels.Remove("rows");
    model->Container("rows").Model.Add("n", Row("n"));
    list.Model.Add("z", Row("z"));
    EXPECT_EQ(Texts("Rows", "Text"), "n");

    screen->Close();
    model->Get<ModelComponentDictionaryComponentsContainer>("rows").Model.Add("late", Row("late"));
    player.Frames();
    EXPECT_TRUE(world.FindAll<GUIWidget>(Inactive::Include).empty());
    EXPECT_TRUE(heldTemplates.empty());
}

TEST_F(Binding, AnItemCanClearItsListFromItsOwnClick) {
    content.Add(
        "Item",
        R"({use: UI/Kit/Button, name: Item, GuiComponentedView: {}, GuiViewComponentClicked: {id: go, buttons: ["@"]}})");
    auto& list = model->Container("rows");
    list.FillWith(std::vector<std::string>{"a"}, std::identity(), [&](auto&, auto& row, auto&) {
        // Clears the list while the click of its own item is still being dispatched, so removing
        // the item must not destroy anything that the running click still needs.
        row.Clicked("go").OnEvent.AddSubscription([&] { list.Model.Clear(); });
    });
    Show("GuiViewComponentContainingInnerView: {id: rows, viewName: Test/Item}", model);
    player.Click(Part("Item(Clone)"));
    EXPECT_EQ(View().ChildCount(), 0);
}

TEST_F(Binding, HooksOrderItemsWhoseTemplatesTheirModelsChoose) {
    content.Add("Plain", "{GuiComponentedView: {}, Rect: {}, children: [{name: Text, Label: P}]}");
    auto& list = model->Container("rows");
    Show(R"(
GuiViewComponentContainingInnerViewWithViewDescriptionFactory: {id: rows, viewDescriptionFactory: "@", pivot: "@Rows", hooks: ["@"]}
ViewDescriptionFactoryFromModelWithConditions: {patterns: [{pattern: ^Block, format: "UI/PopUps/{0}"}], fallbackFormat: "Test/{0}"}
OrderInnerViewsByKeyHook: text
children: [{name: Rows, Column: {}}]
)",
         model);
    // BlockMessage matches ^Block and becomes UI/PopUps/BlockMessage, while Plain falls back to
    // Test/Plain. Plain has a fixed label P, so the expected aPc means the order a, B, c: case is
    // ignored, since an ordinal sort would put B first.
    for (const auto& [text, view] : {std::pair{"c", "BlockMessage"}, {"a", "BlockMessage"}, {"B", "Plain"}}) {
        const SharedModels row = Row(text);
        row->Text("viewDescription", view);
        list.Model.Add(text, row);
    }
    EXPECT_EQ(Texts("Rows", "Text"), "aPc");
    EXPECT_THROW(list.Model.Add("d", Row("d")), KeyNotFoundException);
}

TEST_F(Binding, AButtonShowsItsStateAndClicksOnlyWhenItMay) {
    const auto components = gui.Factory().CreateController<GuiControllersComponentContainer>(model);
    auto& button = components->Registry<GuiComponentButton>("go");
    int clicks = 0;
    button.OnClick.AddSubscription([&] { ++clicks; });
    const auto state = [&] { return button.SubModel().Get<ModelComponentText>("state").TextOrEmpty(); };
    // Resets the count as it reads it, so that each check starts from zero, and two events for one
    // click fail just as none does.
    const auto clicksOnce = [&] {
        player.Click(Part("Go"));
        return std::exchange(clicks, 0) == 1;
    };
    Show(R"(
GuiComponentSubView: {id: go, view: "@Go"}
children: [{use: UI/Widgets/Button, name: Go}]
)",
         model);

    EXPECT_TRUE(clicksOnce());
    EXPECT_EQ(state(), "hover");
    button.SetDisable(true);
    EXPECT_FALSE(clicksOnce());
    // The press lands while the button is disabled and changes nothing on show, yet it is
    // remembered: enabling the button gives "pressed" at once. Moving off before the release then
    // cancels the click.
    player.Press();
    EXPECT_EQ(state(), "disable");
    button.SetDisable(false);
    EXPECT_EQ(state(), "pressed");
    EXPECT_TRUE(button.SubModel().Get<ModelComponentBool>("pressedState").Value.Value());
    player.MoveTo({1, 1});
    player.Release();
    EXPECT_EQ(state(), "normal");
    EXPECT_EQ(clicks, 0);

    button.SetSelect(true);
    EXPECT_FALSE(clicksOnce());
    button.CanClickAtSelection = true;
    EXPECT_TRUE(clicksOnce());
    components->RemoveComponent("go");
    player.Click(Part("Go"));
    EXPECT_EQ(clicks, 0);
}

// Adds a tabs controller to the fixture. Members are initialised before the constructor body runs,
// so the body can already register the controller's view model, create tabs a and b and start
// recording the ids of reported clicks.
class Tabs : public Binding {
protected:
    Tabs() {
        model->RegistryComponent("tabs", tabs->ViewModel().Tabs);
        for (const char* id : {"a", "b"}) {
            tabs->AddDefaultTab(id).SetName(id);
        }
        tabs->OnTabClick.AddSubscription([this](const TabEventArgs& args) { clicked += args.Model->ID.Value(); });
    }

    std::shared_ptr<GUIControllerTabsContainer> tabs = gui.Factory().CreateController<GUIControllerTabsContainer>();
    std::string clicked;
};

TEST_F(Tabs, TheScreenDecidesWhatIsSelected) {
    Show(R"(
GuiViewDynamicSizeTabsContainer: {id: tabs, tabsPivot: "@Strip", viewTabResolver: "@"}
SimpleViewTabResolver: UI/Widgets/Tab
children: [{name: Strip, Row: {}}]
)",
         model);
    tabs->AddDefaultTab("c").SetName("c");
    EXPECT_EQ(Texts("Strip", "Caption"), "abc");
    EXPECT_TRUE(UnboundIds(View()).empty());

    // With b selected, clicking b reports nothing. Clicking a is reported but leaves b selected,
    // because changing the selection is left to whoever listens.
    tabs->SelectTab("b");
    player.Click(Part("Strip").Child(1));
    player.Click(Part("Strip").Child(0));
    EXPECT_EQ(clicked, "a");
    EXPECT_EQ(tabs->SelectedTabId(), "b");
    // Five steps from index 1 stop at the last tab, index 2. Wrapping round would give 6 mod 3 =
    // 0, which is a.
    tabs->Move(5);
    EXPECT_EQ(tabs->SelectedTabId(), "c");
    EXPECT_FALSE(Part("Strip").Child(1).FindChild("Selected")->IsActive());
    EXPECT_TRUE(Part("Strip").Child(2).FindChild("Selected")->IsActive());

    tabs->RemoveAll();
    EXPECT_EQ(Texts("Strip", "Caption"), "");
}

TEST_F(Tabs, FixedTabsCanBeAddedRemovedAndBoundAgain) {
    const std::string strip = R"(
GuiViewPersistentSizeTabsContainer: {id: tabs, persistentTabResolver: "@"}
ViewPersistentIndexTabResolver: {tabs: ["@A", "@B", "@C"]}
children:
  - name: Strip
    Row: {}
    children: [{use: UI/Widgets/Tab, name: A}, {use: UI/Widgets/Tab, name: B}, {use: UI/Widgets/Tab, name: C}]
)";
    Show(strip, model)->Close();
    Show(strip, model);
    tabs->AddDefaultTab("c").SetName("c");
    EXPECT_EQ(Texts("Strip", "Caption"), "abc");
    tabs->RemoveTab("a");
    EXPECT_FALSE(Part("A").Get<GUIWidget>().IsInited());
}

/// Writes each event as one line.
struct WrittenAnalytics final : Analytics::Client::IAnalyticsClient {
    // Collects its fields in one line and adds them to the client's log on Complete, so an event
    // that is not completed leaves no trace. It holds a reference to that log and must not outlive
    // the client.
    struct Event final : Analytics::Client::IAnalyticsEventBuilder {
        Event(std::string& journal, std::string name) : log(journal), line(std::move(name)) {}

        const std::string& Name() const override { return line; }
        DateTime CreatedAt() const override { return {}; }
        Event& Set(const std::string& name, int value) override { return Set(name, ToText(value)); }
        Event& Set(const std::string& name, bool value) override { return Set(name, ToText(value)); }
        Event& Set(const std::string& name, double value) override { return Set(name, ToText(value)); }
        Event& Set(const std::string& name, DateTime value) override { return Set(name, ToText(value)); }
        Event& Set(const std::string& name, const std::string& value) override {
            line += Format(" {0}={1}", name, value);
            return *this;
        }
        void Complete() override { log += line; }

        std::string& log;
        std::string line;
    };

    void SetGlobalProperty(const std::string&, int) override {}
    void SetGlobalProperty(const std::string&, const std::string&) override {}
    void SetGlobalProperty(const std::string&, DateTime) override {}
    std::unique_ptr<Analytics::Client::IAnalyticsEventBuilder> CreateEvent(const std::string& name) override {
        return std::make_unique<Event>(log, name);
    }
    // Marks the flush in the same log, so the expected text also shows that each event is
    // completed before it is flushed.
    void Flush() override { log += ";"; }

    std::string log;
};

TEST_F(Binding, AMeasuredWindowReportsItsLastClickAndItsTime) {
    struct Offer final : GuiControllerWithAnalytics {
        void CustomInit() override {
            GuiControllerWithAnalytics::CustomInit();
            SetWindowName("offer");
            Subscriptions().ListenEvent(Clicked("actionButton").OnEvent, [this] { Close(); });
        }
    };
    ManualClock clock;
    const ScopedClock scope(clock);
    const auto& analytics = container.BindSingle<WrittenAnalytics>().As<Analytics::Client::IAnalyticsClient>().Get();

    Open<Offer>(GuiMap::PopUpDialog)->Close();
    Open<Offer>(GuiMap::PopUpDialog);
    // Time is reported in whole seconds, cut and not rounded, so 2.9 gives time_spend=2. The first
    // window was closed without a click and therefore has no result field.
    clock.Advance(TimeSpan::FromSeconds(2.9));
    player.Click(Part("Action"));
    EXPECT_EQ(analytics.log,
              "window_result window=offer time_spend=0;window_result window=offer result=actionButton time_spend=2;");
}

} // namespace
} // namespace Qel::Lumo::Client
