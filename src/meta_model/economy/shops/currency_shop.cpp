/*
 * Turns the raw tables of soft and hard currency packs into one stored blueprint, and later reads
 * that blueprint back as the shop's description. Parse does the validation and stores rewards and
 * currencies by id and name; LoadShopDescription has no error list and resolves them again. The
 * two therefore have to agree on keys and on which fields may be absent.
 */
#include "meta_model/economy/shops/currency_shop.h"

#include "meta_model/config/bundle_companion.h"
#include "meta_model/economy/bundle_access.h"
#include "meta_model/economy/keys.h"
#include "meta_model/economy/rewards_config.h"
#include "meta_model/economy/row_reader.h"

namespace Qel::Lumo::Meta::Model {
namespace {

namespace Raw = Keys::CurrencyShop::RawConfig;
namespace Stored = Keys::CurrencyShop::IntermediateConfig;

// Adds the fields that both kinds of pack share to the ones the caller has filled in. The
// highlight is written even when false, because ReadLooks reads it without a fallback; the appeal
// text is left out when absent, because ReadLooks accepts none there.
BundleSnapshot WithLooks(RowReader& row, const BundleSnapshot& pack) {
    const Bundle data(pack);
    const auto appeal = row.StringOpt(Raw::AppealLocalizedKey);
    data.Set(Stored::HasHighlight, row.Bool(Raw::HasHighlight, false));
    BundleCompanion::SetIfPresent(data, Stored::AppealLocalizedKey, appeal);
    return data.CreateSnapshot();
}

CurrencyShopPackEntry ReadLooks(const BundleSnapshot& pack) {
    return {pack[Stored::Id].AsString(), pack.FindAsString(Stored::AppealLocalizedKey),
            pack[Stored::HasHighlight].AsBool()};
}

// Records the error and returns none instead of failing at once, so that Parse can report both
// tables when both are missing.
Maybe<Blueprint> FindTable(const GameConfig& source, const BlueprintId& id, std::string_view kind, Errors& errors) {
    const auto table = source.Blueprints.FindById(id);
    if (!table) {
        errors.push_back(
            {"Game config", "Game config", Format("{0} packs configuration not found (table_id={1})", kind, id)});
    }
    return table;
}

} // namespace

Parsed<Blueprint> CurrencyShopParser::Parse(const GameConfig& source, RewardsIntermediateConfig& rewards,
                                            SpentBlueprintIds& blueprintsToRemoveFromSource) {
    Errors errors;
    const auto soft = FindTable(source, Raw::SoftBlueprintId, "Soft", errors);
    const auto hard = FindTable(source, Raw::HardBlueprintId, "Hard", errors);
    // Both tables are dereferenced below, so a missing one has to end the parse here.
    if (!errors.empty()) {
        return errors;
    }
    // A bad row still produces a pack. Its errors go into the shared list, and UnlessFailed then
    // rejects the whole shop.
    const auto softPacks = ToIndexedBundle(soft->DataList(), [&](const BundleSnapshot& cells) {
        RowReader row(cells, *soft, errors);
        const std::string id = row.String(Raw::PackId);
        // Just the id is stored; the contents are looked up in RewardsCollection on loading.
        const std::string reward = row.Reward(Raw::Reward, rewards).Id;
        const Price price = row.Take(ValidationHelpers::ValidatedPrice(cells, *soft));
        return WithLooks(row, {{Stored::Id, id},
                               {Stored::Reward, reward},
                               {Stored::PriceCurrencyName, price.Currency.Name()},
                               {Stored::PriceCurrencyAmount, price.Amount}});
    });
    const auto hardPacks = ToIndexedBundle(hard->DataList(), [&](const BundleSnapshot& cells) {
        RowReader row(cells, *hard, errors);
        // The id comes from the table and not from a cell, so hard packs are told apart by their
        // product and not by id.
        return WithLooks(row, {{Stored::Id, hard->Id().Value()}, {Stored::Iap, row.String(Raw::Iap)}});
    });
    // Runs before the row errors are checked, so both tables count as spent even when a row is
    // bad, but not when a table is missing.
    blueprintsToRemoveFromSource.insert(soft->Id());
    blueprintsToRemoveFromSource.insert(hard->Id());
    return UnlessFailed(errors,
                        Blueprint(Stored::ShopBlueprintId,
                                  BundleSnapshot{{Stored::SoftPacks, softPacks}, {Stored::HardPacks, hardPacks}}, {}));
}

CurrencyShopDescription CurrencyShopLoader::LoadShopDescription(const GameConfig& source,
                                                                const RewardsCollection& rewards) {
    const auto shop = source.Blueprints.FindById(Stored::ShopBlueprintId);
    // A configuration without the stored blueprint gives a shop with no packs, not an error.
    if (!shop) {
        return {};
    }
    const auto readSoft = [&rewards](const BundleSnapshot& pack) {
        const Price price{Currency(pack[Stored::PriceCurrencyName].AsString()),
                          pack[Stored::PriceCurrencyAmount].AsInt()};
        return CurrencyShopSoftPackEntry{ReadLooks(pack), rewards.GetById(pack[Stored::Reward].AsString()), price};
    };
    const auto readHard = [](const BundleSnapshot& pack) {
        return CurrencyShopHardPackEntry{ReadLooks(pack), pack[Stored::Iap].AsString()};
    };
    return {FromIndexedBundle(*shop / Stored::SoftPacks, readSoft),
            FromIndexedBundle(*shop / Stored::HardPacks, readHard)};
}

} // namespace Qel::Lumo::Meta::Model
