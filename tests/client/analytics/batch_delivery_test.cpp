/*
 * Follows analytics events on their way to the service: the storage writes them to .events files,
 * and the sender posts each file compressed to a loopback listener and deletes it once the answer
 * is 200. Both are given the same folder before they start, since the files are how a batch
 * outlives a failed post or a restart. The work goes on beside the test, which therefore waits for
 * posts or log entries before it looks at the folder.
 */
#include <gmock/gmock.h>

#include "base/clock.h"
#include "base/files.h"
#include "client/analytics/analytics_engine_events.h"
#include "platform/services/deflate.h"
#include "support/log_guard.h"
#include "support/loopback_listener.h"

namespace Qel::Lumo::Client {
namespace {

namespace AnalyticsEventsSerializer = Analytics::Client::AnalyticsEventsSerializer;
using testing::ElementsAre;
using testing::IsEmpty;
using testing::SizeIs;
using testing::StartsWith;

using Testing::Eventually;
using Testing::LoopbackListener;

AnalyticsEvent Event(std::string name, AnalyticsEvent::Value value = 1) {
    AnalyticsEvent event{std::move(name), DateTime(2026, 3, 1, 9), {}};
    event.Parameters.insert_or_assign("value", std::move(value));
    return event;
}

// A folder that does not exist gives an empty list. The names come in whatever order the directory
// yields, so a check of several must not rely on it.
std::vector<std::string> Files(const std::filesystem::path& folder, std::string_view extension) {
    std::vector<std::string> names;
    if (is_directory(folder)) {
        for (const auto& entry : std::filesystem::directory_iterator(folder)) {
            if (entry.path().extension() == extension) {
                names.push_back(entry.path().stem().string());
            }
        }
    }
    return names;
}

TEST(AnalyticsEventsSerializer, WritesTheLayoutThatTheServiceReads) {
    const auto bytes = [](std::vector<AnalyticsEvent> events) { return AnalyticsEventsSerializer::Serialize(events); };
    // Eighteen bytes: a four-byte count of events, low byte first, the name behind its length,
    // eight bytes of time and a four-byte count of parameters.
    EXPECT_EQ(bytes({{"a", DateTime(0), {}}}), (Bytes{1, 0, 0, 0, 1, 'a', 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}));

    const Bytes flag = bytes({Event("b", true)});
    // One parameter: its count, the length 5 and the name, then the type tag 1 for a bool and the
    // value.
    EXPECT_EQ(Bytes(flag.end() - 12, flag.end()), (Bytes{1, 0, 0, 0, 5, 'v', 'a', 'l', 'u', 'e', 1, 1}));

    const Bytes text = bytes({Event("c", std::string(200, 'x'))});
    // The tag 3 for a string, then its length in groups of seven bits, lowest first: 200 is 72 +
    // 128, so 0x48 with the continuation bit gives 0xC8, and 0x01 follows.
    EXPECT_THAT(std::vector(text.end() - 203, text.end() - 200), ElementsAre(3, 0xC8, 0x01));

    const Bytes kinds = bytes({Event("d", 2.5), Event("e", DateTime(1234)), Event("f", -2)});
    const auto tail = [&kinds](std::size_t count) { return Bytes(kinds.end() - std::ptrdiff_t(count), kinds.end()); };
    EXPECT_EQ(tail(5), (Bytes{0, 0xFE, 0xFF, 0xFF, 0xFF}));
    EXPECT_EQ(Bytes(kinds.begin(), kinds.begin() + 4), (Bytes{3, 0, 0, 0}));
    // Each event takes 2 bytes of name, 8 of time, 4 of count, 6 of parameter name and 1 of tag;
    // the double and the time add 8 each and the int 4, which makes 87 in all.
    EXPECT_EQ(kinds.size(), 4 + 3 * (2 + 8 + 4 + 6 + 1) + 8 + 8 + 4);
}

class BatchDelivery : public testing::Test {
protected:
    BatchDelivery() {
        storage.SetPersistentDataPath((data.Path() / "analytics").string());
        storage.SetSendEventsCallback(&sender);
        sender.SetEndPoint(service.Url());
        sender.SetPersistentDataPath((data.Path() / "analytics").string());
    }

    std::filesystem::path Folder() const { return data.Path() / "analytics"; }

    Testing::LogGuard log;
    ManualClock clock;
    ScopedClock usesClock{clock};
    TemporaryFolder data;
    LoopbackListener service;
    AnalyticsEngineEventsSender sender;
    // Declared after the sender whose address it is given, so it is destroyed first.
    AnalyticsEngineEventsStorage storage;
};

TEST_F(BatchDelivery, PostsEachBatchCompressedAndDeletesItOnceTaken) {
    storage.RemoveObsoleteTempFiles();
    storage.Start();
    sender.Start();
    const std::vector<AnalyticsEvent> batch = {Event("battle", 3), Event("ret1d", std::string("yes"))};
    storage.Send(batch);
    storage.Send({});
    ASSERT_TRUE(service.WaitForPosts(1));
    // A post can be seen before the sender has dealt with its answer, so the folder is looked at
    // only after Stop.
    sender.Stop();

    const LoopbackListener::Post post = service.Posts().at(0);
    EXPECT_THAT(post.target, StartsWith("/events?batch="));
    EXPECT_EQ(post.target.size(), std::string("/events?batch=").size() + 32);
    EXPECT_EQ(Platform::RawDeflate::Decompress(post.body), AnalyticsEventsSerializer::Serialize(batch));
    EXPECT_THAT(Files(Folder(), ".events"), IsEmpty());
    EXPECT_THAT(service.Posts(), SizeIs(1));
}

TEST_F(BatchDelivery, KeepsABatchThatWasNotTakenAndTriesAgainHalfAMinuteLater) {
    struct Case {
        const char* name;
        int status;
        const char* error;
    };
    // Even 201 and 299, which HTTP counts as success, leave the batch untaken. The log lasts over
    // all three cases, so each waits for a text of its own that an earlier case cannot have left.
    for (const Case& failure :
         {Case{"created", 201, "status_code=Created)"}, Case{"server error", 503, "status_code=ServiceUnavailable)"},
          Case{"odd status", 299, "status_code=299)"}}) {
        SCOPED_TRACE(failure.name);
        TemporaryFolder folder;
        LoopbackListener flaky;
        AnalyticsEngineEventsSender retrying;
        retrying.SetEndPoint(flaky.Url());
        retrying.SetPersistentDataPath(folder.Path().string());
        AnalyticsEngineEventsStorage writing;
        writing.SetPersistentDataPath(folder.Path().string());
        writing.SetSendEventsCallback(&retrying);
        flaky.Answer(failure.status);
        writing.Start();
        retrying.Start();
        writing.Send({Event("battle10")});

        ASSERT_TRUE(flaky.WaitForPosts(1));
        ASSERT_TRUE(Eventually([&] { return log.Contains(failure.error); }));
        EXPECT_THAT(Files(folder.Path(), ".events"), SizeIs(1));
        // The new answer has to stand before the clock moves, because the advance sets off the
        // second post.
        flaky.Answer(200);
        clock.Advance(AnalyticsEngineEventsSender::NetworkStabPeriod);
        ASSERT_TRUE(flaky.WaitForPosts(2));
        retrying.Stop();
        EXPECT_EQ(flaky.Posts().at(0).body, flaky.Posts().at(1).body);
        EXPECT_THAT(Files(folder.Path(), ".events"), IsEmpty());
        EXPECT_EQ(log.TakeErrors("An error occurred on send events batch"), 1);
    }
}

TEST_F(BatchDelivery, LosesNothingWhileTheServiceIsDownNorAcrossARestart) {
    std::string downUrl;
    {
        LoopbackListener gone;
        // The listener ends with this scope, which leaves an address where nothing answers.
        downUrl = gone.Url();
    }
    {
        AnalyticsEngineEventsSender unlucky;
        unlucky.SetEndPoint(downUrl);
        unlucky.SetPersistentDataPath(Folder().string());
        storage.SetSendEventsCallback(&unlucky);
        storage.Start();
        unlucky.Start();
        storage.Send({Event("ret3d")});
        // Waiting for the failure makes sure the first event has its own file before the second is
        // sent, so that two files are left and not one with both.
        ASSERT_TRUE(Eventually([&] { return log.Contains("Error on sending events batch"); }));
        // What is still buffered at the stop is written too.
        storage.Send({Event("ret7d")});
        storage.Stop();
        unlucky.Stop();
    }
    EXPECT_EQ(log.TakeErrors("Error on sending events batch"), 1);
    ASSERT_THAT(Files(Folder(), ".events"), SizeIs(2));
    std::filesystem::path stray = Folder() / "notes.txt";
    Files::WriteAtomically(stray, "kept");

    // The next run sends what the last one left.
    sender.Start();
    sender.Notify();
    ASSERT_TRUE(service.WaitForPosts(2));
    sender.Stop();
    EXPECT_THAT(Files(Folder(), ".events"), IsEmpty());
    EXPECT_TRUE(exists(stray));
    std::vector<std::string> names;
    for (const LoopbackListener::Post& post : service.Posts()) {
        // Skips the four-byte count and the one-byte length; both names are five characters long.
        names.push_back(Text::FromBytes(Platform::RawDeflate::Decompress(post.body)).substr(5, 5));
    }
    EXPECT_THAT(names, testing::UnorderedElementsAre("ret3d", "ret7d"));
}

TEST_F(BatchDelivery, AFolderThatCannotBeMadeIsLoggedNotFatal) {
    Files::WriteAtomically(data.Path() / "blocked", "a file, not a folder");
    // A folder cannot be made below a plain file, so the writes have nowhere to go.
    storage.SetPersistentDataPath((data.Path() / "blocked" / "analytics").string());
    storage.Start();
    storage.Send({Event("battle")});
    storage.Send({Event("battle1")});
    storage.Stop();
    EXPECT_GE(log.TakeErrors("Error on write events batch to file"), 1);
}

TEST_F(BatchDelivery, RemovesOnlyTheFilesOfInterruptedWrites) {
    create_directories(Folder());
    Files::WriteAtomically(Folder() / "0123.temp", "cut off");
    Files::WriteAtomically(Folder() / "4567.events", "complete");
    storage.RemoveObsoleteTempFiles();
    EXPECT_THAT(Files(Folder(), ".temp"), IsEmpty());
    EXPECT_THAT(Files(Folder(), ".events"), ElementsAre("4567"));
}

TEST(BatchDeliverySetUp, RefusesToStartHalfConfigured) {
    AnalyticsEngineEventsStorage storage;
    AnalyticsEngineEventsSender sender;
    // Gives an empty text when nothing is thrown, which then matches none of the expected
    // messages.
    const auto message = [](const auto& action) {
        try {
            action();
        } catch (const Exception& error) {
            return std::string(error.what());
        }
        return std::string();
    };
    EXPECT_THAT(message([&] { storage.Start(); }), testing::HasSubstr("Persist data path is not set"));
    EXPECT_THAT(message([&] { storage.RemoveObsoleteTempFiles(); }),
                testing::HasSubstr("Persist data path is not set"));
    EXPECT_THAT(message([&] { sender.Start(); }), testing::HasSubstr("Persist data path is not set"));
    EXPECT_THAT(message([&] { storage.SetPersistentDataPath(" "); }), testing::HasSubstr("persistentDataPath"));
    EXPECT_THAT(message([&] { sender.SetEndPoint(""); }), testing::HasSubstr("endPoint"));
    TemporaryFolder folder;
    sender.SetPersistentDataPath(folder.Path().string());
    // Only with the folder set is the missing end point reported, so the folder is checked first.
    EXPECT_THAT(message([&] { sender.Start(); }), testing::HasSubstr("Analytics service endpoint not set"));
    storage.SetPersistentDataPath(folder.Path().string());
    storage.Start();
    EXPECT_THAT(message([&] { storage.Start(); }), testing::HasSubstr("Analytics engine storage is already started"));
}

} // namespace
} // namespace Qel::Lumo::Client
