/*
 * Carries the slots of the loot-box shop through three forms: validated raw rows, the model, and
 * the stored blueprint that is read back into a model. RawToModel leaves rewards as bare ids, and
 * InternalToModel replaces them with the full containers. The writer omits limit values that equal
 * their defaults and the reader fills them in again, so a default or key changed on one side has
 * to change on the other. Raw and stored tables share one blueprint id.
 */
#include "meta_model/economy/shops/loot_box_config.h"

#include "meta_model/config/bundle_companion.h"
#include "meta_model/economy/bundle_access.h"
#include "meta_model/economy/rewards_config.h"
#include "meta_model/economy/row_reader.h"
#include "meta_model/economy/sequences.h"

namespace Qel::Lumo::Meta::Model {

using namespace BundleValueProviderCompanion;

namespace {

// The keys down to BuyXGetOneFreeKey name both raw columns and stored fields, so renaming one
// changes both formats. PriceKey and LimitKey serve the stored form; the raw columns are spelled
// out as paths such as "price/amount".
const BundleKey SlotIdKey{"slotId"};
const BundleKey RarityKey{"rarity"};
const BundleKey RewardKey{"reward"};
const BundleKey FirstRewardKey{"firstReward"};
const BundleKey MaxAmountKey{"maxAmountPerOnePurchase"};
const BundleKey BuyXGetOneFreeKey{"buyXGetOneFree"};
const BundleKey PriceKey{"price"};
const BundleKey LimitKey{"limit"};

// An adCount of 2 alone gives no free boxes, 2 for advertisements and a window of 24 hours.
Maybe<DailyLimitDescription> ParseLimit(RowReader& row) {
    const DailyLimitDescription limit{
        row.IntOpt("limit/count", 0).GetOrElse(0), row.IntOpt("limit/adCount", 0).GetOrElse(0),
        row.DurationOpt("limit/timeframe").GetOrElse(DailyLimitDescription::DefaultTimeFrame)};
    // Two zero counts mean that the slot has no limit, not that it sells nothing. A timeframe
    // given without counts is dropped.
    return limit.FreeCount == 0 && limit.AdCount == 0 ? std::nullopt : Some(limit);
}

BundleSnapshot WriteSlot(const LootBoxShopSlotDescription& slot) {
    // The rarity is stored as its number, Tier2 as 2, so reordering the enumerators would change
    // the meaning of stored rows.
    const Bundle row(BundleSnapshot{{SlotIdKey, slot.Id},
                                    {RarityKey, static_cast<int>(slot.Rarity)},
                                    {RewardKey, slot.Reward.Id},
                                    {MaxAmountKey, slot.MaxAmountPerOnePurchase}});
    // Absent options are left out of the row, and InternalToModel reads a missing key as none.
    BundleCompanion::SetIfPresent(row, FirstRewardKey, slot.FirstReward.Map(&RewardsContainer::Id));
    BundleCompanion::SetIfPresent(row, BuyXGetOneFreeKey, slot.BuyXGetOneFree);
    if (slot.Price) {
        row.Set(PriceKey, BundleSnapshot{{"currency", slot.Price->Currency.Name()}, {"amount", slot.Price->Amount}});
    }
    if (slot.DailyLimit) {
        // One free box in 24 hours is stored as a count of 1 and nothing else. ParseLimit yields
        // no limit with both counts zero, so at least one count is written for the limits it
        // makes.
        SetUnless(row / LimitKey, "count", slot.DailyLimit->FreeCount, 0);
        SetUnless(row / LimitKey, "adCount", slot.DailyLimit->AdCount, 0);
        SetUnless(row / LimitKey, "timeframe", slot.DailyLimit->TimeFrame, DailyLimitDescription::DefaultTimeFrame);
    }
    return row.CreateSnapshot();
}

Price AsPrice(const BundleSnapshot& price) {
    return {Currency(price["currency"].AsString()), price["amount"].AsInt()};
}

// The fallbacks mirror the values that WriteSlot skips.
DailyLimitDescription AsDailyLimit(const BundleSnapshot& limit) {
    return {limit.GetAsInt("count", 0), limit.GetAsInt("adCount", 0),
            FindAsTimeSpan(limit, "timeframe").GetOrElse(DailyLimitDescription::DefaultTimeFrame)};
}

} // namespace

Parsed<LootBoxShopDescription> LootBoxShopConfig::RawToModel(const GameConfig& rawGameConfig,
                                                             RewardsIntermediateConfig& rewards) {
    Errors errors;
    LootBoxShopDescription shop;
    // FindById gives one table or none, so the loop runs at most once. Without the table the
    // result is a valid shop with no slots, which counts as disabled.
    for (const Blueprint& table : rawGameConfig.Blueprints.FindById(DescriptionBlueprintId)) {
        for (const BundleSnapshot& cells : table.DataList()) {
            RowReader row(cells, table, errors);
            const LootBoxShopSlotDescription slot{
                .Id = row.String(SlotIdKey),
                .Rarity = row.Enum<Rarity>(RarityKey),
                .Reward = row.Reward(RewardKey, rewards),
                .FirstReward =
                    row.Take(ValidationHelpers::ValidatedRewardsContainerOpt(cells, table, FirstRewardKey, rewards)),
                .MaxAmountPerOnePurchase = row.Int(MaxAmountKey, {}, 1),
                .BuyXGetOneFree = row.IntOpt(BuyXGetOneFreeKey, 1),
                .Price = row.PriceOpt("price/currency", "price/amount"),
                .DailyLimit = ParseLimit(row),
            };
            // After the first error no more slots are added, since the result will be rejected
            // anyway and an id may come from a failed cell. Duplicates are thus looked for only
            // while the rows so far are clean, and the first one ends the parse.
            if (errors.empty() && !shop.Slots.try_emplace(slot.Id, slot).second) {
                return ValidationHelpers::ErrorAt(table, SlotIdKey, "Duplicate value: " + slot.Id);
            }
        }
    }
    return UnlessFailed(errors, std::move(shop));
}

Maybe<Blueprint> LootBoxShopConfig::ModelToInternal(const LootBoxShopDescription& description) {
    // A disabled shop is stored as no blueprint at all, which InternalToModel reads back as a shop
    // without slots.
    if (!description.IsEnabled()) {
        return {};
    }
    return Blueprint(DescriptionBlueprintId,
                     Mapped(description.Slots, [](const auto& slot) { return WriteSlot(slot.second); }), {});
}

LootBoxShopDescription LootBoxShopConfig::InternalToModel(const GameConfig& internalGameConfig,
                                                          const RewardsCollection& rewards) {
    LootBoxShopDescription shop;
    for (const Blueprint& table : internalGameConfig.Blueprints.FindById(DescriptionBlueprintId)) {
        for (const BundleSnapshot& row : table.DataList()) {
            // Expects rows in the form that WriteSlot gives them: there is no error list here, and
            // the required fields are read without fallbacks.
            const LootBoxShopSlotDescription slot{
                .Id = row[SlotIdKey].AsString(),
                .Rarity = BundleValueCompanion::AsEnum<Rarity>(row[RarityKey]),
                .Reward = rewards.GetById(row[RewardKey].AsString()),
                .FirstReward =
                    row.FindAsString(FirstRewardKey).Map([&](const std::string& id) { return rewards.GetById(id); }),
                .MaxAmountPerOnePurchase = row.GetAsInt(MaxAmountKey, 1),
                .BuyXGetOneFree = FindAsInt(row, BuyXGetOneFreeKey),
                .Price = row.TryGetAsBundleSnapshot(PriceKey).Map(AsPrice),
                .DailyLimit = row.TryGetAsBundleSnapshot(LimitKey).Map(AsDailyLimit),
            };
            shop.Slots.Add(slot.Id, slot);
        }
    }
    return shop;
}

} // namespace Qel::Lumo::Meta::Model
