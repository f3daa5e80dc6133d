/*
 * Measures the two heavy steps of the rules: compiling the configuration, and updating a player's
 * quests. Both start from TablesWith, which adds generated weapons and quests to the shipped
 * tables, and Compile, which turns tables into a configuration. The first benchmark compiles in
 * every pass; the second compiles once and then repeats only the work on the player.
 */
#include <benchmark/benchmark.h>

#include "backend/expressions/lua_script_engine.h"
#include "backend/handlers/handlers.h"
#include "meta_model/config/lumo_game_config_parser.h"
#include "meta_model/config/raw_tables.h"

namespace Qel::Lumo::Meta::Model {
namespace {

/// The game's tables, with further weapons and as many quests that every player holds.
GameConfigSources TablesWith(int count) {
    std::string yaml = "{id: errands, tags: [quest_group], rows: [{bag/quests: errand, bag/capacity: 0}]}";
    for (int i = 0; i < count; ++i) {
        // Each pass appends two YAML documents, parted by dashes. Doubled braces come out as
        // single ones and {0} becomes the number, so pass 3 adds gun3 and errand3, whose counter
        // names gun3.
        yaml += Format(R"yaml(
---
{{id: gun{0}, tags: [weapon, hermit], rows: [{{weight: Light, damage: 1, power: 1}}]}}
---
{{id: errand{0}, tags: [quest, errand], rows: [{{grant/trigger: Any, grant/condition: "true", activate/condition: "true",
  counter/source: "Kills(nil, 'gun{0}')", counter/target: 5, reward: main_reward, icon: kill, loc/key: errand}}]}})yaml",
                       i);
    }
    GameConfigSources sources = RawTables::Load(RawTables::ShippedFolder()).Model();
    sources.push_back(RawTables::Parse("bench", yaml).Model().front());
    return sources;
}

// The script engine is made anew for each call, so its creation is part of what the compile
// benchmark times.
GameConfig Compile(const GameConfigSources& sources) {
    Backend::LuaScriptEngine scriptEngine;
    return LumoGameConfigParser().CreateGameConfig(scriptEngine, sources).Model().Config;
}

void CompileAndLoad1000Blueprints(benchmark::State& state) {
    // 500 weapons and 500 quests give the thousand blueprints. The tables are read and parsed
    // here, outside the timed loop.
    const GameConfigSources sources = TablesWith(500);
    for ([[maybe_unused]] const auto run : state) {
        benchmark::DoNotOptimize(LumoGameConfig::CreateFrom(Compile(sources), false));
    }
}
BENCHMARK(CompileAndLoad1000Blueprints)->Unit(benchmark::kMillisecond);

void BuildPlayerAndUpdate200Quests(benchmark::State& state) {
    constexpr int Count = 200;
    const Versioned<GameConfig> config{Compile(TablesWith(Count)), Version(1)};
    const Player raw(PlayerId("player"), config, std::make_shared<EventsRegistry>(false));
    PlayerSessionData session;
    Backend::LuaScriptEngine scriptEngine;
    // Every call builds a new context over the same configuration, raw player, session and script
    // engine, so building the player is timed along with the update.
    const auto operate = [&] {
        Context context{OperationSource::GameClient,
                        TransactionId("bench"),
                        DateTime(2026, 1, 5),
                        config,
                        raw,
                        session,
                        scriptEngine};
        LumoPlayer& player = PlayerUtils::From(context);
        // Tops the player up to 200 weapons, all of the gun0 blueprint; one who already has them
        // gets no more.
        while (player.Weapons.size() < Count) {
            player.Weapons.CreateNewWeapon(BlueprintId("gun0"));
        }
        player.QuestsManager.UpdateStates({context.Now, false, Backend::QuestGranters(player), scriptEngine,
                                           player.QuestLifecycleContext, session, context.Temp},
                                          player.QuestCounterContext);
        return player.QuestsManager.Quests().InGroup("errands").size();
    };
    // A first, untimed call proves that all 200 generated quests are held, so a broken table
    // cannot pass for a fast update. Once the error is set, the loop below makes no passes.
    if (operate() != Count) {
        state.SkipWithError("the player does not hold every quest");
    }
    for ([[maybe_unused]] const auto run : state) {
        operate();
    }
}
BENCHMARK(BuildPlayerAndUpdate200Quests)->Unit(benchmark::kMillisecond);

} // namespace

} // namespace Qel::Lumo::Meta::Model
