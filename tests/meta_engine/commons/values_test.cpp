/*
 * Pins down the rules of the engine's value types and helpers: which side of a result may be read,
 * how errors are gathered and searched, and how text, objects and bytes are laid out. Result types
 * refuse a read of the side they lack by throwing, so many checks compare the thrown message. The
 * serialization tests use two small local types, registered by name and looked up again.
 */
#include <unordered_set>

#include <gtest/gtest.h>

#include "meta_engine/commons/buffers.h"
#include "meta_engine/commons/either.h"
#include "meta_engine/commons/errors.h"
#include "meta_engine/commons/host_info.h"
#include "meta_engine/commons/printable_table.h"
#include "meta_engine/commons/range.h"
#include "meta_engine/commons/serialization.h"
#include "meta_engine/commons/try.h"
#include "meta_engine/commons/validated.h"
#include "support/throws.h"

namespace Qel::Meta::Engine {
namespace {

using Testing::ThrownMessage;
using Texts = std::vector<std::string>;
using Parsed = Validated<int, std::string>;

// Errors are compared by identity, not by text. Mapping the first value carries its error along,
// so joining the mapped copy adds nothing, while the separately built error with equal text is
// kept as a second "bad cell".
TEST(Validation, ListsErrorsInOrderAndDropsOnlyTheVerySameError) {
    const Parsed first = std::string("bad cell");
    const Parsed equalText = std::string("bad cell");
    const Parsed two = Texts{"a", "b"};
    int good = 0;
    int bad = 5;

    const auto result = Validation<std::string>()
                            .Join(Parsed(3), good)
                            .Join(first, bad)
                            .Join(two)
                            .Join(first.Map([](int value) { return value * 0.5; }))
                            .Join(equalText)
                            .Produce([]() -> int { throw Exception("must not run"); });

    EXPECT_EQ(result.Errors(), (Texts{"bad cell", "a", "b", "bad cell"}));
    EXPECT_EQ(good, 3);
    // Joining a failed value resets its target to the default, so the earlier 5 doesn't survive.
    EXPECT_EQ(bad, 0);
}

TEST(Validation, ProducesModelsAndPassesWholeResultsOn) {
    Maybe<int> value;
    auto validation = Validation<std::string>().Join(Parsed(20), value);
    EXPECT_EQ(validation.Produce([&] { return *value + 1; }).Model(), 21);
    // A callback that itself returns a validated value is flattened: its errors become those of
    // the whole result instead of a nested one. Map follows the same rule.
    EXPECT_EQ(validation.Produce([] { return Parsed(std::string("late")); }).Errors(), Texts{"late"});
    EXPECT_TRUE(Parsed(1).Map([](int) { return Parsed(std::string("late")); }).IsFail());
}

TEST(Validated, RefusesTheSideItDoesNotHold) {
    EXPECT_EQ(ThrownMessage([] { return Parsed::Fail({}); }), "There is should be at least one validation error.");
    EXPECT_EQ(ThrownMessage([] { return Parsed::Fail({"x"}).Model(); }),
              "Model not available. Validation process was failed.");
    EXPECT_EQ(ThrownMessage([] { return Parsed(1).Errors(); }),
              "Errors not available. Validation process was successful.");
}

TEST(Either, TellsSidesOfOneTypeApart) {
    using Number = Either<int, int>;
    // Three values give two entries: Left(0) and Right(0) differ by side, but a default Either
    // holds no left value and coincides with Right(0).
    EXPECT_EQ((std::unordered_set{Number::Left(0), Number::Right(0), Number()}.size()), 2U);
    EXPECT_EQ(Number::Left(4).TryGetRight(), nullptr);
    EXPECT_EQ(ThrownMessage([] { return Number().GetLeft(); }), "Left value is not set.");
    EXPECT_EQ((std::unordered_set{Range{1, 2}, Range{2, 1}, Range{1, 2}}.size()), 2U);
}

TEST(Try, ReportsAFailureWithoutThrowingIt) {
    const auto failed = Try<int>::Fail(std::make_exception_ptr(Exception("why")));
    EXPECT_EQ(MessageOf(failed.Exception()), "why");
    // Reading the value of a failed Try throws a general error, not the stored "why", which is
    // reachable only through Exception().
    EXPECT_EQ(ThrownMessage<MetaEngineException>([&] { return failed.Value(); }), "Can't get value from failed try.");
    EXPECT_THROW(Try<int>::Success(1).Exception(), MetaEngineException);
}

TEST(ErrorCompanion, SearchesAggregatesButNotCauses) {
    using namespace ErrorCompanion;
    const auto lobby = std::make_exception_ptr(MetaEngineException(ErrorCode::LobbyNotFound, "Lobby not found."));
    const auto name = std::make_exception_ptr(PlayerWithSameNameAlreadyExist());
    const auto nested =
        std::make_exception_ptr(AggregateException({name, std::make_exception_ptr(AggregateException({lobby}))}));

    EXPECT_TRUE(IsErrorOf(nested, ErrorCode::LobbyNotFound));
    // Type and code must match on one and the same exception. Here one leaf has the type and
    // another has the code, so the search fails.
    EXPECT_FALSE(IsErrorOf<PlayerWithSameNameAlreadyExist>(nested, ErrorCode::LobbyNotFound));
    EXPECT_EQ(FindMetaException(nested)->Message(), "Not unique player name");
    // A cause isn't searched, unlike the members of an aggregate, so the lobby error inside
    // "outer" stays unseen.
    EXPECT_EQ(FindMetaException(std::make_exception_ptr(Exception("outer", lobby))), nullptr);
    // The code is read from the outermost exception alone; an aggregate has none of its own and
    // maps to InternalError.
    EXPECT_EQ(GetErrorCode(nested), ErrorCode::InternalError);
    EXPECT_EQ(GetErrorCode(lobby), ErrorCode::LobbyNotFound);
    EXPECT_EQ(GetErrorMessage(lobby, false), "Internal server error.");
    EXPECT_EQ(Formatters::FormatException(lobby), "(MetaEngineException) Lobby not found.");
}

TEST(Ensure, RefusesBlankAndEmptyValues) {
    // An address of blanks counts as missing, and the message is just the argument's name.
    EXPECT_EQ(ThrownMessage<NullReferenceException>([] { return GameServer("   ", 1); }), "address");
    EXPECT_THROW(Ensure::NotEmpty(Texts(), "names"), ArgumentException);
}

TEST(PrintableTable, AlignsColumnsByCharacters) {
    PrintableTable table;
    table.Add({"я", "bb"});
    table.AddHorizontalLine();
    table.Add({"ccc", "d"});
    table.Add({"      "});
    table.Add();
    Texts lines;
    table.Dump([&](const std::string& line) { lines.push_back(line); });
    // Widths are 3 and 2 characters with a gap of 2. "я" takes two bytes in UTF-8 but counts as
    // one, so 2 + 2 spaces follow it. The cell of six blanks doesn't widen its column, and the
    // empty row prints an empty line.
    EXPECT_EQ(lines, (Texts{"я    bb", "---  --", "ccc  d ", "     ", ""}));
    // Leading blanks and at most one leading bar are removed per line, empty lines are dropped,
    // and a bar elsewhere stays.
    EXPECT_EQ(StringUtils::StripMargin("  | a\n\n   b|\n  ||c"), " a\nb|\n|c");
}

struct StatusDto {
    static constexpr std::string_view FullName = "Test.StatusDto";
    AppStatus Status;

    void Describe(Fields& fields) { fields("Status", Status); }
    std::int64_t ToModel() const { return Status.UptimeMs; }
};

struct OtherDto {
    static constexpr std::string_view FullName = "Test.OtherDto";

    void Describe(Fields&) {}
};

TEST(Serialization, CustomObjectTravelsUnderItsFullName) {
    const auto& json = JsonSerializer::Instance();
    DefaultTypeRegistry registry({&SerializableType::Of<StatusDto>()});
    const StatusDto sent{{BuildInfo::From({{"Version", "1.2"}}), {}, 7}};

    const Bytes bytes = json.SerializeToByteArray(SerializableType::Of<StatusDto>(), sent);
    EXPECT_EQ(Text::FromBytes(bytes),
              R"({"status":{"coreBuildInfo":{"version":"1.2"},"hostBuildInfo":{},"uptimeMs":7}})");
    const auto& type = registry.GetTypeBySerializationName("Test.StatusDto");
    // ToModel hands back a type-erased value, so the cast must name exactly std::int64_t, the
    // return type of StatusDto::ToModel; another integer type would throw.
    EXPECT_EQ(std::any_cast<std::int64_t>(type.ToModel(json.Deserialize(type, bytes))), 7);
}

TEST(Serialization, FailedRegistrationLeavesNoHalfPair) {
    DefaultTypeRegistry registry;
    registry.RegisterType(SerializableType::Of<StatusDto>(), "status");
    EXPECT_THROW(registry.RegisterType(SerializableType::Of<OtherDto>(), "status"), ArgumentException);
    EXPECT_THROW(registry.RegisterType(SerializableType::Of<StatusDto>(), "second"), ArgumentException);
    // Neither direction of a refused pair is stored: OtherDto falls back to its full name, and
    // "second" leads to no type.
    EXPECT_EQ(registry.GetSerializationNameOfType(SerializableType::Of<OtherDto>()), "Test.OtherDto");
    EXPECT_EQ(ThrownMessage([&] { return registry.GetTypeBySerializationName("second"); }),
              "Can't resolve type with name: second");
}

TEST(ReusableMemoryStream, ServesAgainAndNeverOverruns) {
    Bytes buffer(4);
    ReusableMemoryStream stream(buffer);
    stream.SetLength(0);
    stream.Write(Bytes{1, 2, 3});
    EXPECT_THROW(stream.Write(Bytes{4, 5}), NotSupportedException);
    stream.Seek(1);
    Bytes read(3);
    // The refused write needed 3 + 2 = 5 bytes of 4 and changed nothing, so from offset 1 only 2
    // bytes remain and the last byte of the target keeps its zero.
    EXPECT_EQ(stream.Read(read), 2U);
    EXPECT_EQ(read, (Bytes{2, 3, 0}));
}

} // namespace
} // namespace Qel::Meta::Engine
