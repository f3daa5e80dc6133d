#pragma once

#include "platform/scene/scene_component.h"
#include "shared/namespaces.h"

namespace Qel::Lumo::Client {

/// A test of an integer that a template configures.
class Condition : public SceneComponent {
public:
    virtual bool Check(int value) const = 0;
};

/// Base of the conditions that combine others. With none to combine, the answer is `defaultValue`.
class CompositeCondition : public Condition {
public:
    void Describe(Fields& fields) override {
        fields("conditions", _conditions);
        fields("defaultValue", _defaultValue);
    }

protected:
    std::vector<Ref<Condition>> _conditions;
    bool _defaultValue = false;
};

class AndCondition final : public CompositeCondition {
public:
    bool Check(int value) const override;
};

class OrCondition final : public CompositeCondition {
public:
    bool Check(int value) const override;
};

enum class ComparisionType { Equal, NotEqual, Greater, GreaterOrEqual, Less, LessOrEqual };
QEL_ENUM_NAMES(ComparisionType, Equal, NotEqual, Greater, GreaterOrEqual, Less, LessOrEqual);

/// The configured value stands on the left: "Greater 3" holds for 2 and below.
class ComparisonCondition final : public Condition {
public:
    void Describe(Fields& fields) override {
        fields("comparisionType", _comparisionType);
        fields("value", _value);
    }

    bool Check(int checkValue) const override;

private:
    ComparisionType _comparisionType = ComparisionType::Equal;
    int _value = 0;
};

} // namespace Qel::Lumo::Client
