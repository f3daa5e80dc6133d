#pragma once

#include <any>
#include <map>
#include <memory>
#include <string>
#include <type_traits>

#include "base/fields.h"

namespace Qel::Platform {

/// The types that content can give a tree variable a value of. Others start empty and are only set by code.
template <class T>
concept WritableInContent = std::is_arithmetic_v<T> || std::is_enum_v<T> || std::same_as<T, std::string> ||
                            requires(Fields& fields, T& value) { DescribeValue(fields, value); } ||
                            requires(Fields& fields, T& value) { value.Describe(fields); };

/// The named values of one tree. Each takes its type from the first use, and keeps its value when the tree restarts.
class TreeVariables final : public FieldContext {
public:
    /// Takes a map of names to first values; null for one that starts empty.
    void Declare(const Document& declarations);
    bool Contains(const std::string& name) const { return _slots.contains(name); }

    /// Throws if there is no such variable, or if it is of another type.
    template <class T>
    T& Get(const std::string& name) {
        Slot& slot = SlotOf(name);
        if (!slot.value.has_value()) {
            slot.value = std::make_shared<T>(FirstValue<T>(slot.declaration));
        }
        T* value = Find<T>(name);
        if (value == nullptr) {
            FailType(name);
        }
        return *value;
    }

    /// Null unless the variable is in use as a `T`.
    template <class T>
    T* Find(const std::string& name) {
        const auto* value = Contains(name) ? std::any_cast<std::shared_ptr<T>>(&SlotOf(name).value) : nullptr;
        return value != nullptr ? value->get() : nullptr;
    }

    /// Declares the variable if need be.
    template <class T>
    void Set(const std::string& name, T value) {
        _slots.try_emplace(name);
        Get<T>(name) = std::move(value);
    }

private:
    struct Slot {
        Document declaration;
        std::any value; ///< A `shared_ptr`, so that the value need not be copyable and never moves.
    };

    template <class T>
    static T FirstValue(const Document& declaration) {
        if constexpr (WritableInContent<T>) {
            if (!declaration.IsNull()) {
                return FromDocument<T>(declaration, ContentFields);
            }
        }
        return T{};
    }

    Slot& SlotOf(const std::string& name);
    [[noreturn]] static void FailType(const std::string& name);

    std::map<std::string, Slot> _slots;
};

/// Reads or writes `{var: Name}`, and returns whether the field has that form.
bool DescribeVariableName(Fields& fields, std::string& name);

/// A task's field that is either a value of its own or, written `{var: Name}`, one of the tree's variables.
template <class T>
class TreeVariable {
public:
    TreeVariable() = default;
    TreeVariable(T value) : _own(std::move(value)) {}

    T& Value() { return _shared != nullptr ? *_shared : _own; }
    const T& Value() const { return _shared != nullptr ? *_shared : _own; }
    void SetValue(T value) { Value() = std::move(value); }

    /// Empty unless it is one of the tree's.
    const std::string& Name() const { return _name; }

    friend void DescribeValue(Fields& fields, TreeVariable& variable) {
        if (auto* variables = fields.Context<TreeVariables>()) {
            variable._shared = variable._name.empty() ? nullptr : &variables->template Get<T>(variable._name);
        } else if (!DescribeVariableName(fields, variable._name)) {
            if constexpr (WritableInContent<T>) {
                fields.Value(variable._own);
            } else if (fields.IsReading() && !fields.Source().IsNull()) {
                fields.Source().Fail("expected a variable, such as {var: Name}");
            }
        }
    }

private:
    T _own{};
    T* _shared = nullptr;
    std::string _name;
};

} // namespace Qel::Platform
