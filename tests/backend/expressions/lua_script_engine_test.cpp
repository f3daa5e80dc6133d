/*
 * Checks how script expressions are evaluated against a small context, how they fail, and that one
 * evaluation leaves no trace for the next. The fixture's `Count` and `Holds` evaluate a source
 * text as an integer or a boolean with the same engine and context throughout a test. A last test,
 * apart from the fixture, loads the shipped tables.
 */
#include <gmock/gmock.h>

#include "backend/expressions/compile_tables.h"
#include "backend/expressions/lua_script_engine.h"
#include "meta_model/config/lumo_game_config.h"
#include "support/throws.h"

namespace Qel::Lumo::Backend {
namespace {

using namespace Engine;
using testing::HasSubstr;

struct Scoreboard final : IScriptContext {
    void Expose(IScriptBindings& bindings) override {
        bindings.Property("Won", [] { return ScriptValue(true); });
        // A fraction, so it can be compared as a number but is refused where an integer is wanted.
        bindings.Property("Days", [] { return ScriptValue(1.5); });
        bindings.Operation("Kills", [](const ScriptArguments& arguments) {
            // Arguments count from 0, so this is the second one: `Kills(nil, 'gun')` gives 2 and
            // `Kills()` gives 5.
            return ScriptValue(arguments.Optional(1) == std::string("gun") ? 2 : 5);
        });
        bindings.Operation(
            "Broken", [](const ScriptArguments&) -> ScriptValue { throw InvalidOperationException("no such robot"); });
    }
};

class LuaExpressions : public testing::Test {
protected:
    int Count(const std::string& source) { return engine.EvalExpressionAsInt(ScriptDescriptor(source), context); }
    bool Holds(const std::string& source) { return engine.EvalExpressionAsBool(ScriptDescriptor(source), context); }

    LuaScriptEngine engine;
    Scoreboard context;
};

TEST_F(LuaExpressions, ReadTheirContext) {
    // 5 + 2 * 10 = 25.
    EXPECT_EQ(Count("Kills() + Kills(nil, 'gun') * 10"), 25);
    EXPECT_EQ(Count("Won and Kills()"), 5);
    EXPECT_EQ(Count("Won"), 1);
    // `and` stops at the false left side, so the throwing operation is not reached, and false
    // counts as 0.
    EXPECT_EQ(Count("not Won and Broken() -- never called"), 0);
    EXPECT_TRUE(Holds("Days > 1 and Days < 2"));
    // The conversion goes one way: a boolean passes as an integer, but a number does not pass as a
    // boolean.
    EXPECT_THAT(Testing::ThrownMessage([&] { Holds("Kills()"); }), HasSubstr("not a boolean"));
}

TEST_F(LuaExpressions, FailClearlyAndLeaveTheEngineUsable) {
    const std::pair<std::string, std::string> cases[] = {
        {"(function() while true do end end)()", "more than 100000 instructions"},
        {"(function() local s = 'x' while true do s = s .. s end end)()", "not enough memory"},
        {"(function() local function f() return 1 + f() end return f() end)()", "Can't evaluate"},
        {"io.open('/etc/passwd')", "unknown name 'io'"},
        {"load('return 1')()", "unknown name 'load'"},
        {"dofile('/etc/passwd')", "unknown name 'dofile'"},
        {"require('os').exit()", "unknown name 'require'"},
        {"('x'):rep(10)", "attempt to index"},
        {"(function() Kept = 1 end)()", "can't assign"},
        {"\x1bLua", "unexpected symbol"},
        {"Kills(", "line:"},
        {"Kills", "its value is a function"},
        {"Kills(3)", "argument 1 of Kills must be a text"},
        {"Broken()", "no such robot"},
        {"Days", "1.5 is not a 32-bit integer"},
        {"2^40", "not a 32-bit integer"},
    };
    for (const auto& [source, complaint] : cases) {
        EXPECT_THAT(Testing::ThrownMessage([&] { Count(source); }), HasSubstr(complaint)) << source;
        // Run after each failure on the same engine, so a limit or error that left it unusable
        // would show beside the source that caused it.
        EXPECT_EQ(Count("Kills()"), 5) << source;
    }
}

TEST_F(LuaExpressions, KeepNothingBetweenEvaluations) {
    // Reads the real `Kills` first and then replaces the environment. Had the replacement lasted,
    // the second evaluation would give 0.
    const std::string swap =
        "(function() local kills = Kills() _ENV = {Kills = function() return 0 end} return kills end)()";
    EXPECT_EQ(Count(swap), 5);
    EXPECT_EQ(Count(swap), 5);
}

TEST(ShippedTables, CompileWithTheirExpressions) {
    const auto config = Model::LumoGameConfig::CreateFrom(CompileTables().Config, false);
    // Guards against a config that loads without complaint but holds no quests.
    EXPECT_FALSE(config->Quests->Quests.empty());
}

} // namespace
} // namespace Qel::Lumo::Backend
