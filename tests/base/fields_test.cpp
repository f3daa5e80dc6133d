/*
 * Takes small records through each form that a Describe method serves: JSON, positional
 * MessagePack, a document beside a tape, and content documents with names. One Describe does both
 * the writing and the reading, so most tests write a value, read it back and compare the whole
 * record. The rest fix the exact bytes or text, and how bad input is refused.
 */
#include <gtest/gtest.h>

#include "base/exceptions.h"
#include "base/fields.h"
#include "base/ordered_map.h"

namespace Qel {
namespace {

// Right is 5 and not 1, so a number written from the position in the list would show.
enum class Side { Left, Right = 5 };
QEL_ENUM_NAMES(Side, Left, Right);

struct Slot {
    int number = 0;
    Side side = Side::Left;

    void Describe(Fields& fields) {
        fields("Number", number);
        fields("Side", side);
    }
    bool operator==(const Slot&) const = default;
};

struct Robot {
    std::string name;
    float speed = 0;
    Maybe<int> level;
    std::vector<Slot> slots;
    OrderedMap<int, std::string> perks;
    DateTime built;
    TimeSpan rent;

    void Describe(Fields& fields) {
        fields("Name", name);
        fields("Speed", speed);
        fields("Level", level);
        fields("Slots", slots);
        fields("Perks", perks);
        fields("Built", built);
        fields("Rent", rent);
    }
    bool operator==(const Robot&) const = default;
};

// Holds the awkward cases: text that is not ASCII, an optional that is present but zero, a slot
// with nothing but defaults, keys out of order, and a time before 1970 with half a second.
Robot Scout() {
    return {"Скаут",
            0.1f,
            0,
            {{1, Side::Right}, {}},
            {{7, "b"}, {2, "a"}},
            DateTime(1969, 2, 3).AddSeconds(0.5),
            TimeSpan::FromHours(25)};
}

// The second slot is all defaults and becomes {}, while the level of 0 is written because the
// optional has a value. Perks keep the order 7, 2 in which they were put in.
TEST(Fields, JsonLeavesOutPlainDefaultsButKeepsPresentOptionals) {
    const auto json = ToJson(Scout());
    EXPECT_EQ(json, R"({"name":"Скаут","speed":0.1,"level":0,"slots":[{"number":1,"side":5},{}],)"
                    R"("perks":{"7":"b","2":"a"},"built":"1969-02-03T00:00:00.5Z","rent":"1.01:00:00"})");
    EXPECT_EQ(FromJson<Robot>(json), Scout());
}

/// Fields that a copy's tape takes whole, beside a record's that it does not.
struct Crate {
    Robot robot;
    std::vector<int> counts;
    std::vector<std::string> labels;
    Maybe<Side> side;
    Maybe<double> weight;

    void Describe(Fields& fields) {
        fields("Robot", robot);
        fields("Counts", counts);
        fields("Labels", labels);
        fields("Side", side);
        fields("Weight", weight);
    }
    bool operator==(const Crate&) const = default;
};

// The writer and the reader share one tape through the options, so it is cleared before each
// crate. The second crate is empty, which checks that absent values travel as well.
TEST(Fields, ACopyThroughATapeGivesEveryValueBackAndTakesNoMoreThanWasPut) {
    FieldTape tape;
    const FieldOptions options{.positional = true, .tape = &tape};
    for (const Crate& crate : {Crate{Scout(), {3, -1, 70000}, {"", "a"}, Side::Right, {}}, Crate{}}) {
        tape.Clear();
        Document values;
        // Describe takes its fields by plain reference because it also reads into them, hence the
        // cast for a writer.
        Fields::Writer(values, options).Value(const_cast<Crate&>(crate));
        // Only records make documents, the robot and its slots; texts, lists and maps of them pass on the tape.
        ASSERT_EQ(values.AsList().size(), 1U);
        EXPECT_EQ(values.AsList()[0].AsList().size(), 1U);
        // Starts with other values in its fields, so one that the reader skipped would fail the
        // comparison. The weight of 2.5 has to become empty.
        Crate copy{Robot{"other", 5, 9, {{4}}, {{1, "c"}}, {}, {}}, {8}, {"x"}, Side::Left, 2.5};
        Fields::Reader(values, options).Value(copy);
        EXPECT_EQ(copy, crate);
        EXPECT_TRUE(tape.IsTaken());
        // The tape was used up by the first read, so a second one finds nothing to take.
        EXPECT_THROW(Fields::Reader(values, options).Value(copy), InvalidOperationException);
    }
}

TEST(Fields, MessagePackIsPositionalAndToleratesOtherLengths) {
    // 92 opens an array of two, cd 012c is 300 in two bytes, and 05 is the number of Side::Right.
    EXPECT_EQ(Text::ToHex(ToMessagePack(Slot{300, Side::Right})), "92cd012c05");
    EXPECT_EQ(Text::ToHex(ToMessagePack(2.0)), "cb4000000000000000");
    EXPECT_EQ(FromMessagePack<Robot>(ToMessagePack(Scout())), Scout());
    // A shorter array leaves the missing side at its default, and in the next line the third
    // element of a longer one is passed over.
    EXPECT_EQ(FromMessagePack<Slot>(Bytes{0x91, 3}), (Slot{3}));
    EXPECT_EQ(FromMessagePack<Slot>(Bytes{0x93, 3, 5, 9}), (Slot{3, Side::Right}));
}

// The bytes are no input at all, an array that announces 2147483647 elements and has none, an
// array of two with one element, a code that MessagePack never uses, and 500 arrays inside each
// other.
TEST(Fields, MalformedInputIsRefused) {
    for (const Bytes& bytes :
         {Bytes{}, Bytes{0xdd, 0x7f, 0xff, 0xff, 0xff}, Bytes{0x92, 1}, Bytes{0xc1}, Bytes(500, 0x91)}) {
        EXPECT_THROW(MessagePack::Parse(bytes), SerializationException) << Text::ToHex(bytes);
    }
    for (const char* json : {"{", R"({"number":3000000000})", R"({"number":"x"})", R"({"side":"Up"})", "[]"}) {
        EXPECT_THROW(FromJson<Slot>(json), SerializationException) << json;
    }
    // Every bracket is closed, so the depth alone is what gets this refused.
    EXPECT_THROW(Json::Parse(std::string(5000, '[') + std::string(5000, ']')), SerializationException);
}

TEST(Fields, ContentErrorsNameFileAndLine) {
    Document document;
    document.Set("Side", "right");
    EXPECT_EQ(FromDocument<Slot>(document, ContentFields).side, Side::Right);

    // A misspelt field must stop the load, and the location set on its value is what the message
    // starts with.
    document.Set("Nmber", 1).SetLocation({std::make_shared<std::string>("slot.yaml"), 4});
    try {
        FromDocument<Slot>(document, ContentFields);
        FAIL();
    } catch (const SerializationException& error) {
        EXPECT_EQ(error.Message(), "slot.yaml:4: unknown field 'Nmber'");
    }
}

} // namespace
} // namespace Qel
