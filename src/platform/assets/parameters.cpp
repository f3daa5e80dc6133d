/*
 * Replaces the parameters in a document tree and returns a new tree, leaving the source as it was.
 * ApplyParameters walks lists and maps and passes each text to ApplyToText, which goes one of
 * three ways: a text that is just "$name" becomes the parameter's whole value, one that starts
 * with "= " is computed, and in other text each "${name}" is filled in. Values that are put in are
 * not searched for parameters in turn.
 */
#include "platform/assets/parameters.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cmath>

#include "base/format.h"

namespace Qel::Platform {
namespace {

bool IsNameCharacter(char character) {
    // The cast is needed because isalnum is undefined for the negative values that a plain char
    // can have.
    return std::isalnum(static_cast<unsigned char>(character)) != 0 || character == '_';
}

bool IsWholeParameter(std::string_view text) {
    // "$size" fits, but "$", "$2a" and "${size}" do not.
    return text.size() > 1 && text[0] == '$' && std::isalpha(static_cast<unsigned char>(text[1])) != 0 &&
           std::ranges::all_of(text.substr(1), IsNameCharacter);
}

const Document& Lookup(const Document& parameters, std::string_view name, const Document& user) {
    const Document* value = parameters.Find(name);
    if (value == nullptr) {
        user.Fail(Format("unknown parameter '{0}'", name));
    }
    return *value;
}

/// Evaluates one "= ..." text by recursive descent.
class Formula {
public:
    // _rest is a view of the source's own text, without its leading '=', so the source must
    // outlive the formula.
    Formula(const Document& source, const Document& parameters)
        : _source(source), _parameters(parameters), _rest(std::string_view(source.AsText()).substr(1)) {}

    Document Evaluate() {
        const double value = Sum(0);
        // Text left over, as in "= 2 3", is refused here, and so is a result that is not finite,
        // as after 1 / 0.
        Require(Text::IsBlank(_rest) && std::isfinite(value));
        constexpr double LargestExact = 1e15;
        // Whole results become integers: "= 1 / 2 * 4" gives 2, while "= 3 / 2" stays 1.5. Below
        // the limit a double holds whole numbers exactly and the cast cannot overflow.
        const bool isWhole = value == std::trunc(value) && std::abs(value) < LargestExact;
        return {isWhole ? Document::Value(static_cast<std::int64_t>(value)) : value, _source.Location()};
    }

private:
    void Require(bool condition) const {
        if (!condition) {
            _source.Fail(Format("cannot compute '{0}'", _source.AsText()));
        }
    }

    bool Accept(char symbol) {
        // Blanks are dropped even if the symbol is not found. Number relies on this, as from_chars
        // does not skip them.
        _rest = Text::Trim(_rest);
        const bool found = _rest.starts_with(symbol);
        _rest.remove_prefix(found ? 1 : 0);
        return found;
    }

    // Product takes its whole run first, so * and / bind tighter than + and -. The loop works from
    // the left: 8 - 3 - 2 is 5 - 2, which is 3.
    double Sum(int depth) {
        double value = Product(depth);
        while (true) {
            if (Accept('+')) {
                value += Product(depth);
            } else if (Accept('-')) {
                value -= Product(depth);
            } else {
                return value;
            }
        }
    }

    double Product(int depth) {
        double value = Factor(depth);
        while (true) {
            if (Accept('*')) {
                value *= Factor(depth);
            } else if (Accept('/')) {
                value /= Factor(depth);
            } else {
                return value;
            }
        }
    }

    double Factor(int depth) {
        // Each minus sign or bracket goes one level deeper, so this bounds the recursion however
        // many a text has.
        Require(depth < MaxDocumentDepth);
        if (Accept('-')) {
            return -Factor(depth + 1);
        }
        if (Accept('(')) {
            const double value = Sum(depth + 1);
            Require(Accept(')'));
            return value;
        }
        return Accept('$') ? Parameter() : Number();
    }

    double Parameter() {
        const Document& value = Lookup(_parameters, Name(), _source);
        if (!Accept('.')) {
            return value.AsDouble();
        }
        const std::string_view axis = Name();
        const std::size_t index = std::string_view("xyzw").find(axis);
        // For "$p.y" the index is 1, so the list needs at least two elements. The length test is
        // there because find also gives 0 for "" and "xy"; an unknown letter gives npos, which
        // fails the size test.
        Require(axis.size() == 1 && index < value.AsList().size());
        return value.AsList()[index].AsDouble();
    }

    std::string_view Name() {
        const std::string_view name(_rest.begin(), std::ranges::find_if_not(_rest, IsNameCharacter));
        _rest.remove_prefix(name.size());
        return name;
    }

    double Number() {
        double value = 0;
        const auto [end, error] = std::from_chars(_rest.data(), _rest.data() + _rest.size(), value);
        Require(error == std::errc());
        _rest.remove_prefix(end - _rest.data());
        return value;
    }

    const Document& _source;
    const Document& _parameters;
    std::string_view _rest;
};

Document Interpolate(const Document& source, const Document& parameters) {
    std::string result;
    std::string_view rest = source.AsText();
    for (std::size_t open = rest.find("${"); open != rest.npos; open = rest.find("${")) {
        const std::size_t close = rest.find('}', open);
        if (close == rest.npos) {
            source.Fail("'${' is not closed");
        }
        // In "a${x}b" open is 1 and close is 4, so the name is the one character at 3. If x is
        // "red", the result is "aredb".
        const Document& value = Lookup(parameters, rest.substr(open + 2, close - open - 2), source);
        result.append(rest.substr(0, open)).append(value.IsNumber() ? ToText(value.AsDouble()) : value.AsText());
        rest.remove_prefix(close + 1);
    }
    return {result.append(rest), source.Location()};
}

Document ApplyToText(const Document& source, const Document& parameters) {
    const std::string& text = source.AsText();
    if (IsWholeParameter(text)) {
        // The parameter is returned as it is, so a number, list or map keeps its kind.
        return Lookup(parameters, std::string_view(text).substr(1), source);
    }
    return text.starts_with("= ") ? Formula(source, parameters).Evaluate() : Interpolate(source, parameters);
}

} // namespace

Document ApplyParameters(const Document& source, const Document& parameters) {
    if (source.IsList()) {
        Document::List elements;
        for (const Document& element : source.AsList()) {
            elements.push_back(ApplyParameters(element, parameters));
        }
        return {std::move(elements), source.Location()};
    }
    if (source.IsMap()) {
        Document::Map members;
        for (const auto& [name, value] : source.AsMap()) {
            Document applied = ApplyParameters(value, parameters);
            // A member whose value turns out null through a parameter is left out, as if it had
            // not been written. One written as null stays, and so does "if", so that its null
            // result can still be seen.
            if (value.IsNull() || !applied.IsNull() || name == "if") {
                members.push_back({name, std::move(applied)});
            }
        }
        return {std::move(members), source.Location()};
    }
    return source.IsText() ? ApplyToText(source, parameters) : source;
}

} // namespace Qel::Platform
