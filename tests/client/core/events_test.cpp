#include <cmath>

#include <gtest/gtest.h>

#include "client/core/errors/error_handler.h"
#include "client/core/events/subscribe_aggregator.h"
#include "client/core/observables/notifier_dictionary.h"
#include "client/core/observables/notifier_list.h"
#include "support/log_guard.h"

namespace Qel::Lumo::Client {
namespace {

class Events : public testing::Test {
public:
    // The text is copied into the handler, which may run long after this call has returned.
    auto Note(std::string text) {
        return [this, text] { heard += text; };
    }

    void OnPlain() { heard += "m"; }
    void OnValue(const GenericEventArg<int>& args) { heard += ToText(args.Value); }

    std::string heard;
    GameEvent<> event;
    // Declared after the event and so destroyed before it.
    SubscribeAggregator subscriptions;
};

// The early handler adds "c" before the normal list is taken, so "c" is still heard in the first
// dispatch. Clearing the event from within the normal list doesn't stop that list, so "b" and "c"
// follow, while "next" has to wait for the second dispatch.
TEST_F(Events, EachListIsTakenWhenItsTurnComes) {
    event.AddSubscription([this] {
        event.Clear();
        event.AddSubscription(Note("next"));
    });
    event.AddSubscription(Note("b"));
    event.AddEarlySubscription([this] {
        heard += "a";
        event.AddSubscription(Note("c"));
    });
    event.Dispatch(this);
    EXPECT_EQ(heard, "abc");
    event.Dispatch(this);
    EXPECT_EQ(heard, "abcnext");
}

// A method handler is recognised by its object and method, so an equal one can remove it. Four
// registrations and two removals leave a single call here, not two. A lambda can't be named again
// and is ended through the handle it returned.
TEST_F(Events, MethodsAreRemovedByNamingThemAgain) {
    event.AddSubscription({this, &Events::OnPlain});
    event.AddSubscription({this, &Events::OnPlain});
    event.RemoveSubscription({this, &Events::OnPlain});
    subscriptions.ListenEvent(event, {this, &Events::OnPlain});
    subscriptions.ListenEvent(event, {this, &Events::OnPlain});
    subscriptions.UnsubscribeEvent(event, {this, &Events::OnPlain});
    subscriptions.ListenEvent(event, Note("x")).Dispose();
    event.Dispatch(this);
    EXPECT_EQ(heard, "m");
}

// The early handler destroys the property in the middle of its own dispatch, yet the later one
// must still hear 4. Disposing and unsubscribing afterwards must cope with an event that is gone.
TEST_F(Events, AHandlerMayDestroyItsOwnEvent) {
    auto property = std::make_unique<NotifierProperty<int>>();
    subscriptions.ListenEventEarly(property->OnValueChanged, [&] { property.reset(); });
    EventSubscription late = subscriptions.ListenEvent(*property, {this, &Events::OnValue});
    property->Set(4);
    late.Dispose();
    subscriptions.Unsubscribe();
    EXPECT_EQ(heard, "4");
}

// Unlike clearing the event, ending a subscription also counts for a dispatch that is already
// under way: "dead" was registered but must stay silent.
TEST_F(Events, ADestroyedOwnerIsNotCalledByTheRunningDispatch) {
    auto owner = std::make_unique<SubscribeAggregator>();
    event.AddSubscription([&] {
        owner->Unsubscribe();
        owner.reset();
    });
    owner->ListenEvent(event, Note("dead"));
    event.Dispatch(this);
    EXPECT_EQ(heard, "");
}

TEST_F(Events, ForwardingAndButtonsEndWithUnsubscribe) {
    struct Button {
        Signal<> Clicked;
    } button;
    GameEvent<GameEventSimpleArg<int>> numbered;
    numbered.AddSubscription({this, &Events::OnValue});
    subscriptions.ListenEvent(button.Clicked, event);
    subscriptions.RedispatchWithArg(event, numbered, 7);
    // With true the handler is called at once, giving the first "m". The first click adds "7"
    // through the forwarding and then "m"; after the removal the second click adds "7" alone.
    subscriptions.ListenEvent(button, {this, &Events::OnPlain}, true);
    button.Clicked.Raise();
    subscriptions.UnsubscribeEvent(button, {this, &Events::OnPlain});
    button.Clicked.Raise();
    subscriptions.Unsubscribe();
    button.Clicked.Raise();
    event.Dispatch(this);
    EXPECT_EQ(heard, "m7m7");
}

TEST_F(Events, PropertyAnnouncesRealChangesAndEndsOnTheNewestValue) {
    NotifierProperty<int> clamped(1);
    subscriptions.ListenEvent(clamped, [&](const auto& args) { clamped.Set(std::min(args.Value, 5)); });
    subscriptions.ListenEvent(clamped, {this, &Events::OnValue}, true);
    clamped.Set(1);
    // The first handler sets 5 while 9 is being announced. The inner announcement gives the first
    // "5", and the outer one then passes on the newest value instead of 9, giving the second.
    clamped.Set(9);
    EXPECT_EQ(heard, "155");

    NotifierProperty<float> number(NAN);
    NotifierProperty<int> always(TypeDispatchEventMode::Always);
    subscriptions.ListenEvent(number, Note("n"));
    subscriptions.ListenEvent(always, Note("a"));
    // Setting NaN over NaN is no change, although the two never compare equal.
    number.Set(NAN);
    always.Set(0);
    EXPECT_EQ(heard, "155a");
}

TEST_F(Events, ListReportsIndicesAndWhatLeft) {
    NotifierList<std::string> list;
    list.OnAddItem.AddSubscription([&](const auto& args) { heard += Format("+{0}{1} ", args.Key, args.Value); });
    list.OnRemoveItem.AddSubscription([&](const auto& args) { heard += Format("-{0}{1} ", args.Key, args.Value); });
    list.OnClear.AddSubscription([&](const auto& args) { heard += Join(",", args.Value); });
    // AddRange isn't announced through OnAddItem, so the record starts with the "a" added at index
    // 2. Remove takes the first match, by then at index 1 behind "c", and OnClear hands over the
    // items that were left.
    list.AddRange({"a", "b"});
    list.Add("a");
    list.Insert(0, "c");
    list.Remove("a");
    EXPECT_FALSE(list.Remove("z"));
    EXPECT_THROW(list.Insert(9, "z"), IndexOutOfRangeException);
    list.Clear();
    EXPECT_EQ(heard, "+2a +0c -1a c,b,a");
}

TEST_F(Events, DictionaryKeepsOrderAndCallsPerKeyHandlersOnce) {
    NotifierDictionary<int, std::string> rows;
    rows.OnAddItem.AddSubscription([&](const auto& args) { heard += "+" + args.Value; });
    rows.OnRemoveItem.AddSubscription([&](const auto& args) { heard += "-" + args.Value; });
    rows.SubscribeOnChangeItem(9, {this, &Events::OnPlain});
    rows.SubscribeOnChangeItem(9, {this, &Events::OnPlain});
    rows.Set(9, "a");
    rows.Add(2, "b");
    rows.Set(9, "a");
    // The per-key handler was registered twice but is heard once, and neither adding the key nor
    // setting an equal value calls it.
    rows.Set(9, "c");
    EXPECT_THROW(rows.Add(2, "z"), ArgumentException);
    rows.RemoveLate(5);
    rows.AddLate(5, "d");
    rows.AddLate(1, "e");
    // Queued additions come before queued removals, whatever the order of the calls: 5 is added
    // and then removed again. The second Apply finds nothing left to do.
    rows.Apply();
    rows.Apply();
    EXPECT_EQ(heard, "+a+bm+d+e-d");
    EXPECT_EQ(rows.Keys(), (std::vector{9, 2, 1}));
}

// Stays open by keeping the callback until Close, and throws on "fatal" to play a processor that
// fails.
struct Dialog final : IExceptionProcessor {
    void ProcessException(std::exception_ptr exception, std::function<void()> onProcessingFinished) override {
        if (MessageOf(exception) == "fatal") {
            throw Exception("no window");
        }
        shown += MessageOf(exception);
        close = std::move(onProcessingFinished);
    }

    // The member is emptied before the callback runs, because the callback may bring up the next
    // exception in this same dialog and store a new one.
    void Close() { std::exchange(close, {})(); }

    std::string shown;
    std::function<void()> close;
};

TEST(ErrorHandler, WalksProcessorsOneExceptionAtATimeAndNeverStaysBusy) {
    Testing::LogGuard log;
    ErrorHandler handler;
    const auto raise = [&](const char* message) { handler.Process(std::make_exception_ptr(Exception(message))); };
    raise("unheard");
    EXPECT_EQ(log.TakeErrors("unheard"), 1);

    Dialog first;
    Dialog second;
    handler.RegisterProcessor(first);
    handler.RegisterProcessor(second);
    EXPECT_THROW(handler.RegisterProcessor(first), ArgumentException);
    // The failure must also release the handler, or "a" would wait forever behind "fatal".
    EXPECT_THROW(raise("fatal"), ErrorHandlerProcessorException);
    raise("a");
    raise("b");
    // Closing the first dialog passes "a" on to the second, while "b" keeps waiting. Only when the
    // second closes too is "a" finished and "b" shown by the first.
    first.Close();
    EXPECT_EQ(first.shown + "|" + second.shown, "a|a");
    second.Close();
    EXPECT_EQ(first.shown + "|" + second.shown, "ab|a");
}

} // namespace
} // namespace Qel::Lumo::Client
