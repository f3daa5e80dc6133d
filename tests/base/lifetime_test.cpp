/*
 * Checks what happens to references when the thing they point at goes away: handles to a destroyed
 * or reused object, handlers of a signal that is destroyed while it is raised, and functions
 * looked up in a loaded library. Counter serves as the object for both the handles and the
 * handlers.
 */
#include <cstring>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "base/handle.h"
#include "base/shared_library.h"
#include "base/signal.h"
#include "support/throws.h"

namespace Qel {
namespace {

struct ICounter {
    virtual ~ICounter() = default;
    virtual void Add(int amount) = 0;
};

struct Counter final : ICounter, Trackable {
    void Add(int amount) override { total += amount; }

    int total = 0;
};

// The first handle is taken before InvalidateHandles and goes dead although the object lives on.
// The second, taken after it, works until the object is destroyed.
TEST(Handle, DiesWithItsObjectOrItsReuse) {
    auto counter = std::make_unique<Counter>();
    const Handle<Counter> first = counter.get();
    counter->InvalidateHandles();
    // ICounter is not Trackable itself, yet a handle to it has to notice the end of the Counter
    // behind it.
    const Handle<ICounter> second = static_cast<ICounter*>(counter.get());

    EXPECT_FALSE(first);
    second->Add(2);
    EXPECT_EQ(counter->total, 2);

    counter.reset();
    EXPECT_EQ(second.Get(), nullptr);
    // A call through a dead handle throws instead of touching freed memory.
    EXPECT_THROW(second->Add(1), NullReferenceException);
}

// The handler built for Remove is a new value; it matches because it names the same object and
// method. The one on kept, with the same method, must stay.
TEST(Signal, AHandlerIsRemovedByNamingItAgain) {
    Counter kept;
    Counter removed;
    Signal<int> signal;
    signal.Add({&removed, &Counter::Add});
    signal.Add({&kept, &Counter::Add});
    signal.Remove({&removed, &Counter::Add});
    signal.Raise(3);
    EXPECT_EQ(kept.total, 3);
    EXPECT_EQ(removed.total, 0);
}

// The first handler frees the signal in the middle of Raise, so the second must not be called.
// Both tokens are destroyed only after that, when there is no signal left to leave.
TEST(Signal, AHandlerMayDestroyTheSignalAndTokensOutliveIt) {
    auto signal = std::make_unique<Signal<>>();
    const auto first = signal->Subscribe([&] { signal.reset(); });
    const auto second = signal->Subscribe([] { ADD_FAILURE(); });
    signal->Raise();
    EXPECT_EQ(signal, nullptr);
}

// A library stays loaded for what is found in it; what it lacks, or a library that is not there, is named in the error.
TEST(SharedLibrary, FindsTheFunctionsOfALibraryAndNamesWhatIsMissing) {
    using testing::HasSubstr;
    const SharedLibrary library("libc.so.6");
    // The type given to Find is the function's pointer type, so the result can be called at once.
    EXPECT_EQ(library.Find<decltype(&std::strlen)>("strlen")("four"), 4U);
    EXPECT_THAT(Testing::ThrownMessage<IOException>([&] { return library.Find<void (*)()>("no_such_function"); }),
                testing::AllOf(HasSubstr("libc.so.6"), HasSubstr("no_such_function")));
    EXPECT_THAT(Testing::ThrownMessage<IOException>([] { return SharedLibrary("libno-such-library.so.0"); }),
                HasSubstr("libno-such-library.so.0"));
}

} // namespace
} // namespace Qel
