/*
 * Supplies the rules, configurations and state dumps that the engine tests share. The rules add
 * one gold-earning command to the default handlers, the configuration is generated from a fixed
 * seed, and the dumps turn a player into text that two states can be compared by.
 */
#include "meta_engine/support/test_rules.h"

#include "meta_engine/server/testkit/data_kits.h"

namespace Qel::Testing {

using namespace Meta::Engine;

namespace {

std::string Dump(const BundleSnapshot& bundle) {
    // The set sorts the entries, so two bundles with the same content give the same text however
    // they are stored.
    std::set<std::string> entries;
    for (const auto& [key, value] : bundle) {
        const auto* nested = value.If<BundleSnapshot>();
        // The type is written beside the value, so a number and a string that print alike still
        // differ. Nested bundles are dumped by recursion.
        entries.insert(
            Format("{0}={1}", key, nested ? Dump(*nested) : Format("{0}:{1}", value.UnderlyingType(), value)));
    }
    return "{" + Join(",", entries) + "}";
}

std::string Dump(const ItemsCollectionSnapshot& items) {
    std::set<std::string> lines;
    for (const ItemSnapshot& item : items) {
        lines.insert(Format("{0} {1} {2} {3}\n", item.Id, item.BlueprintId, item.CreatedAt, Dump(item.Data)));
    }
    return Join("", lines);
}

} // namespace

std::shared_ptr<MetaRules> TestRules() {
    const auto rules = std::make_shared<MetaRules>();
    rules->Commands.AddDefaultHandlers();
    rules->Commands.RegisterCommand<EarnCommand>([](Context& context, const EarnCommand& command) {
        // Skipping the wallet for 0 leaves the player untouched, which lets tests check that such
        // a command stores no new version.
        if (command.Amount != 0) {
            context.Player.Wallet().Put(Gold, command.Amount);
        }
        // Thrown after the credit on purpose of the command's contract: a failure then leaves a
        // real change that the caller has to discard.
        Ensure::That(!command.ThenFail, "Told to fail");
    });
    return rules;
}

GameConfig TestConfig(int blueprintsCount) {
    // The fixed seed repeats the same texts on each call, so `TestConfig(4)` is `TestConfig()`
    // with "item3" added.
    Random random(1);
    std::vector<Blueprint> blueprints;
    for (int index = 0; index < blueprintsCount; ++index) {
        blueprints.push_back(BlueprintBuilder()
                                 .WithId(Format("item{0}", index))
                                 .WithTags({"thing"})
                                 .AddAttribute("text", Format("{0}{1}", random.NextUInt(), random.NextUInt()))
                                 .Build());
    }
    return GameConfigKit::AddBlueprints(GameConfig::Empty(), blueprints);
}

std::string Dump(const PlayerSnapshot& player) {
    std::string text = Format("{0} {1}\n{2}", player.Id, Dump(player.Internals), Dump(player.Items));
    for (const CharacterSnapshot& character : player.Characters) {
        text += Format("character {0} {1} {2}\n{3}", character.Id, character.CreatedAt, Dump(character.Data),
                       Dump(character.Items));
    }
    return text;
}

} // namespace Qel::Testing
