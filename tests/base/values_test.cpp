/*
 * Fixes the exact results of the small value types and helpers that the rest of the code builds
 * on: text and its formatting, dates, clocks, numbers, random draws, optionals, the ordered map,
 * compression and file writes. Most cases sit on an edge, such as a half to round, a cut character
 * or a number one past the range. Tests that replace the clock do so through a scope object, so
 * the former clock is back when the test ends.
 */
#include <thread>

#include <gtest/gtest.h>

#include "base/clock.h"
#include "base/files.h"
#include "base/format.h"
#include "base/log_sink.h"
#include "base/lz4.h"
#include "base/maybe.h"
#include "base/numbers.h"
#include "base/ordered_map.h"
#include "base/random.h"
#include "base/thread_clock.h"

namespace Qel {
namespace {

// 1.005f lies just under 1.005 and so gives 1.00, and -0.2 without decimals loses its minus sign.
// Widths count characters and not bytes: the Cyrillic letter takes two bytes and still gets two
// spaces to fill three places.
TEST(Format, FillsEveryKindOfHole) {
    const std::pair<std::string, std::string> cases[] = {
        {Format("{1}{0} {{{2}}}", true, "a", LogLevel::Info), "aTrue {Info}"},
        {Format("{0} {1} {2}", 0.1f, 3.0, NAN), "0.1 3 NaN"},
        {Format("{0:F2} {1:F0} {2:F1}", 1.005f, -0.2, 7), "1.00 0 7.0"},
        {Format("{0:00} {1:0.##} {2:D3} {3:X2}", 5, 2.50, -7, 171), "05 2.5 -007 AB"},
        {Format("{0:N0} {1:P0} {2:0%}", 1234567, 0.256, 0.5f), "1,234,567 26 % 50%"},
        {Format("[{0,3}|{0,-3}]", "я"), "[  я|я  ]"},
        {Format("{0} {1}", Some(3), Maybe<int>()), "Some(3) None()"},
        {Format("{0:mm\\:ss} {0}", TimeSpan::FromSeconds(65.5)), "01:05 00:01:05.5000000"},
    };
    for (const auto& [actual, expected] : cases) {
        EXPECT_EQ(actual, expected);
    }
    // In turn: a hole without an argument, one that is not closed, a closing brace on its own, and
    // a name where a number belongs.
    for (const char* pattern : {"{1}", "{0", "}", "{x}"}) {
        EXPECT_THROW(Format(pattern, 1), FormatException) << pattern;
    }
}

// The emoji is one code point but two UTF-16 units, so the same text counts 2 and 3. The four-byte
// character cut off after two bytes becomes a single replacement character.
TEST(Text, CountsCharactersAndSurvivesBrokenInput) {
    EXPECT_EQ(Text::CodePointCount("я😀"), 2u);
    EXPECT_EQ(Text::Utf16Length("я😀"), 3u);
    EXPECT_EQ(Text::ToUpper("ёжик a"), "ЁЖИК A");
    EXPECT_EQ(Text::ToUpper("Alles außer Schließen"), "ALLES AUSSER SCHLIESSEN");
    EXPECT_EQ(Text::ToLower("STRASSE Straße"), "strasse straße");
    EXPECT_EQ(Text::ToCodePoints("a\xF0\x9F"), U"a\uFFFD");
    EXPECT_EQ(Text::ToBase64(Text::AsBytes("Lumo")), "THVtbw==");
    EXPECT_EQ(Text::FromBytes(Text::TryParseBase64("THVtbw==").value()), "Lumo");
    // One more than the largest int, so there is no value instead of a wrapped one.
    EXPECT_FALSE(Text::TryParseInt("2147483648"));
}

// A line break, an escape code or a sign that turns the direction of text is spelled out, while
// printable letters of other alphabets stay as they are. Long text is cut after 64 bytes and
// followed by its full size.
TEST(Text, QuotesOutsideInputSoThatNoLineCanBeForged) {
    const std::pair<std::string, std::string> cases[] = {
        {"ann", R"("ann")"},
        {"a\"b\\c", R"("a\"b\\c")"},
        {"evil\n[MetaHost] forged\x1b[31m\a", R"("evil\n[MetaHost] forged\u{1b}[31m\u{7}")"},
        {"\u202Eevil", R"("\u{202e}evil")"},
        {std::string("a\0\xff", 3), R"("a\u{0}\xff")"},
        {"Жанна", R"("Жанна")"},
        {std::string(100'000, 'x'), "\"" + std::string(64, 'x') + "\"... (100000 bytes)"},
    };
    for (const auto& [text, quoted] : cases) {
        EXPECT_EQ(Text::Quoted(text), quoted);
    }
    EXPECT_TRUE(Text::HasUnprinted("a\tb"));
    // A lone first byte of a two-byte character counts as unprinted too.
    EXPECT_TRUE(Text::HasUnprinted("\xc3"));
    EXPECT_FALSE(Text::HasUnprinted("Жанна Д'Арк"));
}

// Half past one on 1 March at two hours ahead is 23:30 UTC on the day before, which in 2024 is 29
// February. That day does not exist in 2023, so the date is refused.
TEST(DateTime, ReadsAndWritesTheCalendar) {
    EXPECT_EQ(DateTime(1970, 1, 1), DateTime::UnixEpoch());
    EXPECT_EQ(DateTime(2024, 2, 29).Weekday(), DayOfWeek::Thursday);
    EXPECT_EQ(DateTime::MaxValue().ToString(), "9999-12-31T23:59:59.9999999Z");
    EXPECT_EQ(DateTime::TryParse("2024-03-01T01:30:00+02:00")->ToString(), "2024-02-29T23:30:00Z");
    // The sign covers the whole span: two days and three hours back are -51 hours.
    EXPECT_EQ(TimeSpan::TryParse("-2.03:00:00"), TimeSpan::FromHours(-51));
    EXPECT_FALSE(DateTime::TryParse("2023-02-29"));
    EXPECT_THROW(DateTime::MinValue().AddDays(-1), ArgumentOutOfRangeException);
}

// The five seconds after Stop must not count, and no real time passes in the test.
TEST(Clock, StopwatchesFollowTheReplacedClock) {
    ManualClock clock;
    const ScopedClock scope(clock);
    auto watch = Stopwatch::StartNew();
    clock.Advance(TimeSpan::FromSeconds(2));
    watch.Stop();
    clock.Advance(TimeSpan::FromSeconds(5));
    EXPECT_EQ(watch.ElapsedMilliseconds(), 2000);
    EXPECT_EQ(Clock::UtcNow(), clock.UtcNow());
}

// The thread's own clock stands at one hour and the process's at zero, so each reading shows which
// clock it came from.
TEST(Clock, AThreadsOwnClockComesBeforeTheProcesssOnThatThreadOnly) {
    ManualClock process;
    ManualClock own(DateTime(2030, 1, 1));
    own.Advance(TimeSpan::FromHours(1));
    const ScopedClock scope(process);
    TimeSpan seenByAnother;
    {
        const ScopedThreadClock ownScope(own);
        // Joined at once, so the value is written before this thread reads it.
        std::thread([&] { seenByAnother = Clock::Uptime(); }).join();
        EXPECT_EQ(Clock::Uptime(), TimeSpan::FromHours(1));
        EXPECT_EQ(Clock::UtcNow(), own.UtcNow());
        EXPECT_EQ(Clock::ProcessUptime(), TimeSpan()) << "a span that ends on another thread reads the same clock";
    }
    EXPECT_EQ(seenByAnother, TimeSpan());
    EXPECT_EQ(Clock::UtcNow(), process.UtcNow());
}

// Halves go to the even neighbour, 2.5 to 2 and 3.5 to 4. A float too large for an int stops at
// the largest int, and NaN becomes 0.
TEST(Numbers, NothingIsLeftUndefined) {
    EXPECT_EQ(RoundToInt(2.5f), 2);
    EXPECT_EQ(RoundToInt(3.5), 4);
    EXPECT_EQ(SaturatingCast(3e9f), std::numeric_limits<int>::max());
    EXPECT_EQ(SaturatingCast(NAN), 0);
    EXPECT_THROW(CheckedRemainder(1, 0), DivideByZeroException);
    // The result would be 2147483648, one more than an int can hold.
    EXPECT_THROW(CheckedDivide(std::numeric_limits<int>::min(), -1), OverflowException);
}

TEST(Random, OneSeedRepeatsEveryGenerator) {
    const auto draws = [](int seed) {
        Random::Reseed(seed);
        // Elements in braces are evaluated from left to right, so the draws come in the same order
        // each time. The two new generators must still differ from each other.
        return std::array{Random().Next(), Random().Next(), Random::Shared().Next()};
    };
    EXPECT_EQ(draws(1), draws(1));
    EXPECT_NE(draws(1), draws(2));
    EXPECT_NE(draws(1)[0], draws(1)[1]);
}

// Two NaN values are equal inside a Maybe, unlike bare ones, and an empty Maybe is not the same as
// one that holds 0.
TEST(Maybe, ComparesAndTransformsByValue) {
    EXPECT_EQ(Some(NAN), Some(NAN));
    EXPECT_NE(Maybe<int>(), 0);
    // The multiplication comes first: 1985 ^ 1 is 1984.
    EXPECT_EQ(Some(5).GetHashCode(), 5 * 397 ^ 1);
    EXPECT_EQ(Some(2).Map([](int n) { return n * 1.5; }), 3.0);
    EXPECT_EQ(Maybe<bool>().GetOrElse([] { return false; }), false);
    EXPECT_EQ(Maybe<std::string>().GetOrElse("none"), "none");
    EXPECT_THROW(Maybe<int>().Value(), InvalidOperationException);
}

// Removing a and putting it back moves it to the end, while writing to c leaves it in front, hence
// 5,3,4. Clearing the original must not touch the copy.
TEST(OrderedMap, KeepsInsertionOrderThroughChangesAndCopies) {
    OrderedMap<std::string, int> original{{"c", 1}, {"a", 2}, {"b", 3}};
    auto map = original;
    original.clear();
    map.erase("a");
    map["a"] = 4;
    map["c"] = 5;
    EXPECT_EQ(Join(",", map | std::views::values), "5,3,4");
    EXPECT_EQ(FindBy(map, "b"), 3);
    EXPECT_THROW(map.Add("b", 0), ArgumentException);
    EXPECT_THROW(map.at("z"), KeyNotFoundException);
}

// A small table is searched along its list and a larger one through its index, which it builds as it grows and
// keeps as it shrinks: the answers are the same on both sides of that size.
TEST(OrderedMap, FindsAddsAndRefusesKeysAsItGrowsPastItsUnindexedSizeAndBack) {
    // Twice the unindexed size, so that both filling and emptying the map cross the border.
    constexpr int Count = static_cast<int>(OrderedMap<int, int>::Unindexed) * 2;
    OrderedMap<int, int> map;
    // The second round fills a map that has already grown and been emptied, so entries left over
    // in its index would show.
    for (int round = 0; round < 2; ++round) {
        for (int key = Count; key > 0; --key) {
            ASSERT_EQ(map.Add(key, key * 10), key * 10);
            EXPECT_THROW(map.Add(key, 0), ArgumentException) << key;
            // Count goes in first and is there at every step, so this never inserts.
            EXPECT_FALSE(map.try_emplace(Count, 0).second);
            EXPECT_TRUE(map.contains(key));
            EXPECT_FALSE(map.contains(key - 1)) << key;
        }
        EXPECT_EQ(map.begin()->first, Count);
        // Keys were added from Count down, so removing from 1 up takes the last entry of the list
        // each time. The next key is still there until Count itself is gone.
        for (int key = 1; key <= Count; ++key) {
            EXPECT_EQ(FindBy(map, key), key * 10) << key;
            EXPECT_TRUE(map.erase(key));
            EXPECT_FALSE(map.contains(key)) << key;
            EXPECT_EQ(map.Find(key + 1) != nullptr, key < Count) << key;
        }
        EXPECT_TRUE(map.empty());
    }
}

// The compressor keeps its state from one block to the next, so a block that leaned on the one before would show.
TEST(Lz4, EachBlockDecodesOnItsOwn) {
    Random random(3);
    Bytes text(3000);
    for (std::uint8_t& byte : text) {
        // The few different values make the text compressible, which the size check below relies
        // on.
        byte = static_cast<std::uint8_t>(random.Next(4));
    }
    Bytes scratch;
    for (int round = 0; round < 3; ++round) {
        const Bytes block = Lz4::Compress(text);
        EXPECT_LT(block.size(), text.size());
        EXPECT_EQ(Lz4::DecompressAtMost(block, text.size()), text);
        EXPECT_EQ(Lz4::DecompressAtMost(Lz4::Compress(text, scratch), text.size()), text);
        // One changed bit leaves the next text almost equal to this one, which would tempt the
        // compressor to refer back to the former block.
        text[static_cast<std::size_t>(round)] ^= 1;
    }
    // An empty input still gives a block that decodes, to nothing.
    EXPECT_EQ(Lz4::DecompressAtMost(Lz4::Compress(Bytes()), 10), Bytes());
}

TEST(Files, AFailedWriteLeavesTheOldFileAndNoDraft) {
    const TemporaryFolder folder;
    const auto path = folder.Path() / "saves/player";
    Files::WriteAtomically(path, "old");
    // A folder in the place of the draft keeps the draft from being written, so the old file must
    // be left untouched.
    std::filesystem::create_directory(path.string() + ".tmp");
    EXPECT_THROW(Files::WriteAtomically(path, "new"), IOException);
    EXPECT_EQ(Files::ReadText(path), "old");

    // Written whole but not moved into place: a folder that is not empty holds the name.
    const auto taken = folder.Path() / "saves/taken";
    std::filesystem::create_directories(taken / "inside");
    EXPECT_THROW(Files::WriteAtomically(taken, "new"), IOException);
    EXPECT_FALSE(std::filesystem::exists(taken.string() + ".tmp"));
    EXPECT_TRUE(std::filesystem::is_directory(taken / "inside"));
}

} // namespace
} // namespace Qel
