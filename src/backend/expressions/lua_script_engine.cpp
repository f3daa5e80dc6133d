/*
 * Runs expressions in one long-lived Lua state, owned by the Sandbox. Evaluate stores the current
 * source and context, then calls Run under lua_pcall, which compiles the text or finds it compiled
 * already. The globals table stays empty, so reading a name ends in ReadName, which asks the
 * context through a Binding; operations come back as closures that repeat the lookup when called.
 * Errors on either side travel as Lua errors to Evaluate, which turns them into a LumoException
 * that quotes the expression.
 */
#include "backend/expressions/lua_script_engine.h"

#include <cstdlib>

#include <lua.hpp>

#include "base/numbers.h"
#include "base/overloaded.h"
#include "shared/foundation/lumo_exception.h"

namespace Qel::Lumo::Backend {
namespace {

using Engine::ScriptValue;
using Shared::LumoException;

/// What a context exposes under one name; neither function when it does not know the name.
class Binding final : public Engine::IScriptBindings {
public:
    // The context calls back into Property and Operation from within Expose, so Read and Call are
    // settled when the constructor returns. The name is borrowed and must outlive the binding.
    Binding(Engine::IScriptContext& context, std::string_view name) : _name(name) { context.Expose(*this); }

    void Property(std::string_view name, std::function<ScriptValue()> read) override {
        if (name == _name) {
            Read = std::move(read);
        }
    }

    void Operation(std::string_view name, std::function<ScriptValue(const Engine::ScriptArguments&)> call) override {
        if (name == _name) {
            Call = std::move(call);
        }
    }

    std::function<ScriptValue()> Read;
    std::function<ScriptValue(const Engine::ScriptArguments&)> Call;

private:
    std::string_view _name;
};

// Each alternative keeps its kind: a flag becomes a Lua boolean and not a number, which
// EvalExpressionAsBool depends on.
void Push(lua_State* lua, const ScriptValue& value) {
    std::visit(Overloaded{[lua](bool flag) { lua_pushboolean(lua, flag); },
                          [lua](std::int32_t number) { lua_pushinteger(lua, number); },
                          [lua](double number) { lua_pushnumber(lua, number); }},
               value);
}

/// Turns what `function` throws into an error of the expression. Lua is built as C++, so its own errors unwind our
/// frames too.
template <int (*Function)(lua_State*)>
int Guarded(lua_State* lua) {
    try {
        // Lua's own errors aren't derived from std::exception, so they pass this catch and reach
        // lua_pcall unchanged.
        return Function(lua);
    } catch (const std::exception& error) {
        lua_pushstring(lua, error.what());
    }
    // Raised outside the catch block, when the exception is already destroyed; lua_pushstring has
    // copied its text.
    return lua_error(lua);
}

} // namespace

class LuaScriptEngine::Sandbox {
public:
    // Opens no library. The metatable on the empty globals table sends each read of a global name
    // to ReadName and each assignment to RefuseAssignment. Memory is still unlimited at this
    // point.
    Sandbox() : _lua(lua_newstate(Allocate, this), lua_close) {
        if (!_lua) {
            throw std::bad_alloc();
        }
        lua_State* lua = _lua.get();
        lua_pushglobaltable(lua);
        lua_newtable(lua);
        lua_pushcfunction(lua, Guarded<ReadName>);
        lua_setfield(lua, -2, "__index");
        lua_pushcfunction(lua, Guarded<RefuseAssignment>);
        lua_setfield(lua, -2, "__newindex");
        lua_setmetatable(lua, -2);
    }

    ScriptValue Evaluate(const std::string& source, Engine::IScriptContext& context) {
        lua_State* lua = _lua.get();
        _source = &source;
        _context = &context;
        // Drops the result or error that the last evaluation left on the stack.
        lua_settop(lua, 0);
        // Setting the hook again restarts its count, so an evaluation doesn't pay for the
        // instructions of the one before.
        lua_sethook(lua, OutOfInstructions, LUA_MASKCOUNT, MaxInstructions);
        lua_pushcfunction(lua, Guarded<Run>);
        // The allowance counts from what is in use now, so expressions compiled earlier don't eat
        // into it: with 300,000 bytes in use the ceiling is 1,348,576.
        _allowedBytes = _usedBytes + MaxBytes;
        const int status = lua_pcall(lua, 0, 1, 0);
        // An allocation refused outside lua_pcall would have no handler to catch it, so the limit
        // is lifted as soon as the call returns.
        _allowedBytes = Unlimited;
        if (status != LUA_OK) {
            Fail(source, lua_type(lua, -1) == LUA_TSTRING ? lua_tostring(lua, -1) : "unknown error");
        }
        if (lua_isboolean(lua, -1)) {
            return lua_toboolean(lua, -1) != 0;
        }
        // Compares the type itself because lua_isnumber would also accept a text such as "5".
        if (lua_type(lua, -1) != LUA_TNUMBER) {
            Fail(source, Format("its value is a {0}", luaL_typename(lua, -1)));
        }
        return lua_tonumber(lua, -1);
    }

    [[noreturn]] static void Fail(const std::string& source, std::string_view reason) {
        throw LumoException(Format("Can't evaluate '{0}': {1}", source, reason));
    }

private:
    static constexpr std::size_t Unlimited = std::numeric_limits<std::size_t>::max();

    // The allocator's user data is the `this` that the constructor gave to lua_newstate, which
    // lets static callbacks find their sandbox. A Sandbox must therefore stay at one address.
    static Sandbox& Of(lua_State* lua) {
        void* sandbox = nullptr;
        lua_getallocf(lua, &sandbox);
        return *static_cast<Sandbox*>(sandbox);
    }

    static void* Allocate(void* owner, void* block, std::size_t oldSize, std::size_t newSize) {
        // Keeps _usedBytes equal to the sum of live blocks: with 1000 in use, growing a block from
        // 100 to 300 leaves 900 for the others and gives 1200.
        Sandbox& sandbox = *static_cast<Sandbox*>(owner);
        // For a new block Lua passes the kind of object in place of a size.
        const std::size_t others = sandbox._usedBytes - (block ? oldSize : 0);
        if (newSize == 0) {
            std::free(block);
            sandbox._usedBytes = others;
            return nullptr;
        }
        // Subtracts instead of adding, so that a huge newSize can't wrap round. The difference
        // can't wrap either, as _usedBytes never exceeds _allowedBytes. On null the old block
        // lives on, and so its size stays counted.
        void* resized = newSize > sandbox._allowedBytes - others ? nullptr : std::realloc(block, newSize);
        if (resized) {
            sandbox._usedBytes = others + newSize;
        }
        return resized;
    }

    /// Compiled expressions are kept in the registry under their text.
    static int Run(lua_State* lua) {
        // The brackets cut the result to one value. The line break keeps a comment at the end of
        // the source, as in "a -- note", from swallowing the closing bracket.
        const std::string chunk = "return (" + *Of(lua)._source + "\n)";
        lua_pushlstring(lua, chunk.data(), chunk.size());
        // lua_rawget replaces the key by what it finds, so it gets a copy and the original stays
        // at index 1 for storing.
        lua_pushvalue(lua, 1);
        if (lua_rawget(lua, LUA_REGISTRYINDEX) == LUA_TNIL) {
            // Mode "t" accepts source text and refuses precompiled chunks.
            if (luaL_loadbufferx(lua, chunk.data(), chunk.size(), "=line", "t") != LUA_OK) {
                return lua_error(lua);
            }
            // Stores a copy of the function; the original stays on top, where the found one would
            // be.
            lua_pushvalue(lua, 1);
            lua_pushvalue(lua, -2);
            lua_rawset(lua, LUA_REGISTRYINDEX);
        }
        // An earlier run could have swapped the environment for a table of its own.
        lua_pushglobaltable(lua);
        // The first upvalue of a loaded chunk is _ENV, through which it reads global names.
        lua_setupvalue(lua, -2, 1);
        lua_call(lua, 0, 1);
        return 1;
    }

    // Lua calls __index with the table and the missing key, hence index 2. A name that is both a
    // property and an operation is read as a property.
    static int ReadName(lua_State* lua) {
        const char* name = luaL_checkstring(lua, 2);
        const Binding binding(*Of(lua)._context, name);
        if (binding.Read) {
            Push(lua, binding.Read());
        } else if (binding.Call) {
            // Takes the name, which is on top of the stack, into the closure. The function itself
            // stays out of Lua, where nothing would destroy it.
            lua_pushcclosure(lua, Guarded<CallOperation>, 1);
        } else {
            throw LumoException(Format("unknown name '{0}'", name));
        }
        return 1;
    }

    static int CallOperation(lua_State* lua) {
        const char* name = lua_tostring(lua, lua_upvalueindex(1));
        Engine::ScriptArguments arguments;
        // A nil keeps its place as an empty value: f("a", nil) passes two arguments. Numbers are
        // refused rather than turned into text.
        for (int position = 1; position <= lua_gettop(lua); ++position) {
            const bool isText = lua_type(lua, position) == LUA_TSTRING;
            if (!isText && !lua_isnil(lua, position)) {
                throw LumoException(Format("argument {0} of {1} must be a text or nil", position, name));
            }
            arguments.Values.push_back(isText ? Maybe<std::string>(lua_tostring(lua, position)) : std::nullopt);
        }
        Push(lua, Binding(*Of(lua)._context, name).Call(arguments));
        return 1;
    }

    static int RefuseAssignment(lua_State*) { throw LumoException("an expression can't assign to a name"); }

    // The hook fires after MaxInstructions instructions, so its first call already means that the
    // limit is spent.
    static void OutOfInstructions(lua_State* lua, lua_Debug*) {
        luaL_error(lua, "it ran for more than %d instructions", MaxInstructions);
    }

    // Both counters must be declared before _lua: lua_newstate calls Allocate during construction,
    // and lua_close calls it again during destruction, when later members are already gone.
    std::size_t _usedBytes = 0;
    std::size_t _allowedBytes = Unlimited;
    // Both point to the arguments of the current Evaluate and are valid only while it runs.
    const std::string* _source = nullptr;
    Engine::IScriptContext* _context = nullptr;
    std::unique_ptr<lua_State, void (*)(lua_State*)> _lua;
};

LuaScriptEngine::LuaScriptEngine() : _sandbox(std::make_unique<Sandbox>()) {}

LuaScriptEngine::~LuaScriptEngine() = default;

// Evaluate gives a boolean or a double. Numbers are refused here, even 0 and 1, though the integer
// version accepts booleans.
bool LuaScriptEngine::EvalExpressionAsBool(const Engine::ScriptDescriptor& scriptDescriptor,
                                           Engine::IScriptContext& context) {
    const ScriptValue value = _sandbox->Evaluate(scriptDescriptor.SourceCode(), context);
    if (!std::holds_alternative<bool>(value)) {
        Sandbox::Fail(scriptDescriptor.SourceCode(), "its value is a number, not a boolean");
    }
    return std::get<bool>(value);
}

std::int32_t LuaScriptEngine::EvalExpressionAsInt(const Engine::ScriptDescriptor& scriptDescriptor,
                                                  Engine::IScriptContext& context) {
    const double number = std::visit([](auto value) { return static_cast<double>(value); },
                                     _sandbox->Evaluate(scriptDescriptor.SourceCode(), context));
    const auto whole = SaturatingCast<std::int32_t>(number);
    // The comparison with the original catches what a cast would hide: 2.5 equals no integer, 3e9
    // stops at 2147483647, and NaN differs from everything.
    if (whole != number) {
        Sandbox::Fail(scriptDescriptor.SourceCode(), Format("{0} is not a 32-bit integer", number));
    }
    return whole;
}

} // namespace Qel::Lumo::Backend
