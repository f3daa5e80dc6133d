/*
 * Looks up a tree's variables by name, each slot holding a declaration that `Get` turns into a
 * typed value on first use, and recognises fields written `{var: Name}`.
 */
#include "platform/behaviour/tree_variable.h"

#include "base/exceptions.h"

namespace Qel::Platform {

void TreeVariables::Declare(const Document& declarations) {
    if (!declarations.IsNull()) {
        for (const auto& [name, firstValue] : declarations.AsMap()) {
            // A repeated name replaces only the declaration; a value that `Get` has already made
            // stays, as it is built from the declaration once.
            _slots[name].declaration = firstValue;
        }
    }
}

TreeVariables::Slot& TreeVariables::SlotOf(const std::string& name) {
    const auto found = _slots.find(name);
    if (found == _slots.end()) {
        throw KeyNotFoundException(Format("the tree has no variable '{0}'", name));
    }
    return found->second;
}

void TreeVariables::FailType(const std::string& name) {
    throw InvalidCastException(Format("the tree's variable '{0}' is used with two types", name));
}

bool DescribeVariableName(Fields& fields, std::string& name) {
    if (fields.IsReading()) {
        // A source that is no map, such as a plain 5, leaves the name empty, so `DescribeValue`
        // reads the variable's own value.
        const Document* written = fields.Source().IsMap() ? fields.Source().Find("var") : nullptr;
        name = written != nullptr ? written->AsText() : "";
    } else if (fields.IsWriting() && !name.empty()) {
        fields.Target().Set("var", name);
    }
    return !name.empty();
}

} // namespace Qel::Platform
