/*
 * Exercises the player model and its wire form together. Changes to a player are recorded as
 * events in its registry, converted to records, packed, read back and replayed on a second player,
 * which must end up equal to the first. Other tests fix the bytes of single records and the rules
 * for configurations, paths, balances, comparisons and nested bundles. Players are compared by the
 * dump of their snapshots.
 */
#include "base/clock.h"
#include "base/random.h"
#include "meta_engine/model/bundle_list.h"
#include "meta_engine/model/player.h"
#include "meta_engine/model/wire/converters.h"
#include "meta_engine/support/raw_socket.h"
#include "meta_engine/support/test_rules.h"
#include "support/throws.h"

namespace Qel::Meta::Engine {
namespace {

using namespace Testing;

// Each player gets a registry of its own, so the events of two players never mix.
Player MakePlayer(const PlayerSnapshot& snapshot = {}, const GameConfig& config = TestConfig()) {
    return {PlayerId("p1"), {config, Version(1)}, std::make_shared<EventsRegistry>(false), snapshot};
}

// Goes through real bytes, so whatever the packed form does not carry is lost here and shows up in
// the comparison.
template <class T>
T OverTheWire(const T& record) {
    return FromMessagePack<T>(ToMessagePack(record));
}

/// Makes every kind of change that a handler can, to few enough keys and items that they collide.
class RandomChanges {
public:
    // The seed fixes the whole sequence of changes, so a failing seed can be run again.
    explicit RandomChanges(int seed) : _random(seed) {}

    void ApplyOneTo(const Player& player) {
        const Maybe<Character> character = player.Characters().FindBy(CharacterId("hero"));
        // Once the hero exists, about one change in four goes to the hero's items instead of the
        // player's own.
        const ItemsCollection items = character && _random.Next(4) == 0 ? character->Items() : player.Items();
        const std::string name = Format("named{0}", _random.Next(3));
        // Items are looked up by a text id or by a small number. Often there is no such item,
        // which the branches below have to allow for.
        const Maybe<Item> item = items.FindById(_random.Next(2) == 0 ? ItemId(name) : ItemId(_random.Next(1, 6)));
        const Tag tag(Format("tag{0}", _random.Next(3)));

        // The kinds run from 0 to 11. Kinds 0 to 2 need no item; for the others a missing item is
        // granted first. With an item, 3 removes it, 4 toggles a tag, and the remaining seven
        // change its data, so nested data gets most of the changes.
        if (const int kind = _random.Next(12); kind == 0) {
            items.NewFrom(BlueprintId(Format("item{0}", _random.Next(3))));
        } else if (kind == 1) {
            player.Wallet().Put(Gold, _random.Next(1, 100));
        } else if (kind == 2) {
            // The hero is created once and renamed from then on. The cast to void gives both
            // branches of the conditional the same type.
            character ? character->SetName(name) : void(player.Characters().New("hero", name));
        } else if (!item) {
            StackableItemExtentions::GrantStackableItem(items, name, 1);
        } else if (kind == 3) {
            items.Remove(item->Id());
        } else if (kind == 4) {
            item->HasTag(tag) ? item->RemoveTag(tag) : item->AddTag(tag);
        } else {
            Change(item->Self());
        }
    }

private:
    // Walks down from the given bundle. A key without a bundle gets a plain value, or in one case
    // of three a new nested bundle that is changed in turn. A key with a bundle is removed in one
    // case of four and otherwise entered. Chance alone ends the recursion.
    void Change(const Bundle& bundle) {
        // There are four possible keys, 0 and 1 as numbers and key0 and key1 as text, so the same
        // places are hit again and again.
        const BundleKey key =
            _random.Next(2) == 0 ? BundleKey(_random.Next(2)) : BundleKey(Format("key{0}", _random.Next(2)));
        const BundleValue* held = bundle.TryGet(key);
        if (!held || !held->If<Bundle>()) {
            // Freed runs before the path is built, so a plain value under the key is gone when the
            // nested bundle takes its place.
            _random.Next(3) == 0 ? Change(bundle / Freed(bundle, key)) : bundle.Set(key, Value());
        } else if (_random.Next(4) == 0) {
            bundle.Remove(key);
        } else {
            Change(held->AsBundle());
        }
    }

    // Returns the reference it was given, which is valid as long as the caller's key.
    static const BundleKey& Freed(const Bundle& bundle, const BundleKey& key) {
        bundle.Remove(key);
        return key;
    }

    BundleValue Value() {
        const int number = _random.Next(-1000, 1000);
        // One number feeds most of the entries: -7 gives -70000000000, which needs more than 32
        // bits, then -1.0 and false. Empty text, an empty bundle and a bundle within a bundle are
        // included as edge cases.
        const std::vector<BundleValue> values = {number,
                                                 std::int64_t{number} * 10'000'000'000,
                                                 number / 7.0,
                                                 number > 0,
                                                 ToText(number),
                                                 "",
                                                 DateTime(2026, 1, 1).AddSeconds(number),
                                                 TimeSpan(number),
                                                 Tag("tag"),
                                                 BlueprintId("item1"),
                                                 ItemId(7),
                                                 ItemId("named0"),
                                                 BundleSnapshot(),
                                                 BundleSnapshot{{"key0", BundleSnapshot{{0, number}}}}};
        return At(values, _random.Next(static_cast<int>(values.size())));
    }

    Random _random;
};

TEST(Model, RandomChangesReplayToAnEqualPlayer) {
    // The clock stands still, so times set on the server equal the time given to the replay on the
    // client.
    const ManualClock clock;
    const ScopedClock stopped(clock);
    for (int seed = 0; seed < 30; ++seed) {
        RandomChanges changes(seed);
        const Player server = MakePlayer();
        const Player client = MakePlayer();
        for (int transaction = 0; transaction < 40; ++transaction) {
            // Transactions hold from one to twelve changes, so events that build on each other
            // also travel together.
            for (int change = 0; change <= transaction % 12; ++change) {
                changes.ApplyOneTo(server);
            }
            const auto events =
                OverTheWire(ModelToDtoConverter::CreateEventsDto(server.Registry().GetRegisteredEvents()));
            // Without the reset, the next transaction would send the events of this one again.
            server.Registry().Reset();
            client.Registry().ReplayAll(DtoToModelConverter::GetEventsFromDto(clock.UtcNow(), events));
            ASSERT_EQ(Dump(client.CreateSnapshot()), Dump(server.CreateSnapshot())) << seed << ", " << transaction;
        }
        // A snapshot must carry the same state as the forty replayed transactions.
        const auto dto =
            OverTheWire(ModelToDtoConverter::CreatePlayerSnapshotDto({server.CreateSnapshot(), Version(40)}));
        const Player restored = MakePlayer(DtoToModelConverter::CreateVersionedPlayerSnapshot(dto).Value);
        EXPECT_EQ(Dump(restored.CreateSnapshot()), Dump(server.CreateSnapshot()));
        // Finding items by tag is checked as well, because the restored player got its tags from a
        // snapshot and not from single changes.
        EXPECT_EQ(restored.Items().FindByTag(Tag("tag0")).size(), server.Items().FindByTag(Tag("tag0")).size());
    }
}

TEST(Model, RecordsHaveTheirFixedBytes) {
    const BundleEntryDto entry = ModelToDtoConverter::CreateBundleEntryDto("items", 100);
    // The array has eight slots, and the unset ones are written as nil: the name is the second,
    // the kind 1 the third, and the number 100 (hex 64) the fourth.
    const std::string entryBytes = "98 c0 a5 69 74 65 6d 73 01 64 c0 c0 c0 c0";
    EXPECT_EQ(ToMessagePack(entry), Hex(entryBytes));
    EXPECT_EQ(ToMessagePack(BundleDto{{entry}}), Hex("91 91 " + entryBytes));
    EXPECT_EQ(ToMessagePack(Maybe<BundleDto>()), Hex("c0"));
    // The creation time uses MessagePack's own timestamp type, here with zero seconds since the
    // Unix epoch.
    EXPECT_EQ(ToMessagePack(ItemDto{.ItemIntId = 7, .CreatedAt = DateTime::UnixEpoch()}),
              Hex("95 07 c0 c0 d6 ff 00 00 00 00 c0"));

    // The ninth element is unknown to this record and is skipped.
    EXPECT_EQ(FromMessagePack<BundleEntryDto>(Hex("99 c0 a1 6b 01 64 c0 c0 c0 c0 2a")).NumericPlaceholder,
              std::int64_t{100});
    EXPECT_FALSE(FromMessagePack<PlayerSnapshotDto>(Hex("92 01 02")).PlayerBody);
    // A kind of 200 survives reading and writing, with the missing slots filled by nil. It is
    // refused only when a value has to be made from it.
    const auto unknownKind = FromMessagePack<BundleEntryDto>(Hex("93 c0 a1 6b cc c8"));
    EXPECT_EQ(ToMessagePack(unknownKind), Hex("98 c0 a1 6b cc c8 c0 c0 c0 c0 c0"));
    EXPECT_THROW(DtoToModelConverter::CreateBundleValueFromEntry(unknownKind), Exception);

    // Absent bytes are written as nil and come back as absent.
    const CustomObjectDto empty{SerializationFormat::Json, "T", {}};
    EXPECT_EQ(ToMessagePack(empty), Hex("93 01 a1 54 c0"));
    EXPECT_FALSE(FromMessagePack<CustomObjectDto>(ToMessagePack(empty)).Bytes);
    // A nil list and a missing one both mean an empty bundle.
    for (const char* withoutEntries : {"91 c0", "90"}) {
        EXPECT_EQ(DtoToModelConverter::CreateBundleSnapshot(FromMessagePack<BundleDto>(Hex(withoutEntries))).Size(), 0)
            << withoutEntries;
    }
    // A map instead of an array, text instead of a number, and the id 4294967296, which is one
    // more than 32 bits can hold.
    for (const char* misfit : {"81 00 c0", "91 a1 61", "95 cf 00 00 00 01 00 00 00 00 c0 c0 c0 c0"}) {
        EXPECT_THROW(FromMessagePack<ItemDto>(Hex(misfit)), SerializationException) << misfit;
    }
}

TEST(Model, AConfigurationSurvivesTheWireWithAndWithoutInterning) {
    const GameConfig config = TestConfig();
    for (const bool intern : {false, true}) {
        const GameConfig read = DtoToModelConverter::CreateGameConfig(
            OverTheWire(ModelToDtoConverter::CreateGameConfigDto(config, intern)));
        ASSERT_EQ(read.Blueprints.FindByTag(Tag("thing")).size(), 3U);
        // The id is written in capitals on purpose: blueprints are found whatever the case of
        // their ids.
        EXPECT_TRUE(read.Blueprints.GetById(BlueprintId("ITEM2"))
                        .Data()
                        .HasSameEntries(config.Blueprints.GetById(BlueprintId("item2")).Data()));
    }
    auto damaged = ModelToDtoConverter::CreateGameConfigDto(config, true);
    // With the last string gone, a reference to it points past the end of the table, which must
    // fail instead of yielding a wrong text.
    damaged.InternedStrings->pop_back();
    EXPECT_THROW(DtoToModelConverter::CreateGameConfig(damaged), Exception);
}

TEST(Model, PathsRefuseIndexesThatAreNoNumbers) {
    EXPECT_EQ(EventPath::Parse("/items/I7/__tags"), EventPath::Root() / "items" / EventPathPart(7) / "__tags");
    EXPECT_EQ(EventPath::Parse("items//I"), EventPath::Root() / "items" / EventPathPart(0));
    for (const char* path : {"/items/I7x", "/items/I-1", "/items/I 7", "/items/I+7", "/items/I2147483648",
                             "/items/I99999999999999999999"}) {
        EXPECT_THROW(EventPath::Parse(path), Exception) << path;
    }
}

TEST(Model, AnItemKeepsTheIdOfAMissingBlueprint) {
    const Player before = MakePlayer();
    const ItemId id = before.Items().NewFrom(BlueprintId("item2")).Id();

    // This configuration lacks item2. The item is loaded without its blueprint but keeps the id,
    // so a later load with the full configuration finds the blueprint's data again.
    const Player without = MakePlayer(before.CreateSnapshot(), TestConfig(1));
    EXPECT_FALSE(without.Items().FindById(id)->Blueprint());
    EXPECT_TRUE(MakePlayer(without.CreateSnapshot()).Items().FindById(id)->Contains("text"));
}

TEST(Model, BalancesNeverWrap) {
    constexpr int Most = std::numeric_limits<int>::max();
    const Player player = MakePlayer();
    player.Wallet().Put(Gold, Most);
    const Item stack = StackableItemExtentions::GrantStackableItem(player.Items(), "ammo", Most);

    // One more would overflow an int. The refusal must come before anything is stored, as the
    // unchanged balances below show.
    EXPECT_THROW(player.Wallet().Put(Gold, 1), Exception);
    EXPECT_THROW(StackableItemExtentions::GrantStackableItem(player.Items(), "ammo", 1), Exception);
    EXPECT_THROW(player.Wallet().Withdraw(Currency("silver"), 1), MetaEngineException);
    EXPECT_EQ(player.Wallet().Get(Gold), Most);
    EXPECT_EQ(StackableItemExtentions::GetStackSize(stack), Most);
}

TEST(Model, NumbersCompareByReadingTheOtherAsTheirOwnKind) {
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const struct {
        BundleValue left;
        BundleValue right;
        bool equal;
    } cases[] = {
        {nan, nan, false}, {nan, 0.0, false}, {0.0, -0.0, true},
        {5, 5.7, true},    {5.7, 5, false},   {std::int64_t{1} << 40, 1.0 * (std::int64_t{1} << 40), true},
        {"5", 5, false},
    };
    for (const auto& [left, right, equal] : cases) {
        EXPECT_EQ(left == right, equal) << left.ToString() << " == " << right.ToString();
    }
    // A value equals itself even when it holds a NaN, while two separate NaN values differ.
    const BundleValue same = nan;
    EXPECT_TRUE(same == same);
}

TEST(Model, NestedBundlesAreLiveAndSnapshotsAreNot) {
    const Player player = MakePlayer();
    const Item item = player.Items().New("bag");
    const auto list = BundleLists::OfInts(item.Self() / "list");
    for (const int value : {4, 5, 6}) {
        list.Add(value);
    }
    const PlayerSnapshot snapshot = player.CreateSnapshot();
    // The removal comes after the snapshot, which must keep all three numbers while the item's own
    // list loses one.
    list.Remove(5);

    EXPECT_EQ(BundleLists::OfInts(item.Get("LIST").AsBundle()).ToVector(), (std::vector{4, 6}));
    EXPECT_EQ(BundleLists::OfInts(snapshot.Items.FindBy(item.Id())->Data / "list").ToVector(), (std::vector{4, 5, 6}));
    // The list already belongs to this item, and a bundle may not be placed a second time in the
    // tree that holds it.
    EXPECT_THROW(item.Set("again", item.Get("list")), BundleCyclingDetectedException);
    EXPECT_EQ(ThrownMessage([&] { Player::ReadOnly(snapshot, player.GameConfig()).SetName("x"); }),
              "Model is readonly");
}

} // namespace
} // namespace Qel::Meta::Engine
