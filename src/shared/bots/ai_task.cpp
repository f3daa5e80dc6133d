/*
 * Reads demands on flags and numbers from content, tests live values against them, and supplies
 * the frame time for bot actions. Describe and DescribeValue fill a demand, SetCustomData may then
 * replace a number's limit, and the IsMatch overloads give the verdict. A demand of Any accepts
 * every value.
 */
#include "shared/bots/ai_task.h"

#include "base/text.h"
#include "shared/foundation/log.h"
#include "shared/services/time_components.h"

namespace Qel::Lumo::Shared {
namespace {

const Logger Log("Qel.Lumo.Shared.CoreGameplay.Ecs.Features.Ai.FloatCase");

}

void DescribeValue(Fields& fields, BoolCase& predicate) {
    // Any travels as an empty Maybe, so a flag that the content leaves out stays Any.
    Maybe<bool> wanted = predicate == BoolCase::Any ? Maybe<bool>() : Some(predicate == BoolCase::True);
    fields.Value(wanted);
    predicate = wanted.Map([](bool flag) { return flag ? BoolCase::True : BoolCase::False; }).GetOrElse(BoolCase::Any);
}

void FloatCase::Describe(Fields& fields) {
    fields("condition", condition);
    fields("value", value);
    fields("customKey", customKey);
}

void FloatCase::SetCustomData(const Engine::BundleSnapshot& customData) {
    const std::string& key = customKey.Value();
    // A blank key, or one missing from the bundle, leaves the present value in force, and so does
    // an entry that is not a double.
    const Engine::BundleValue* custom = Text::Trim(key).empty() ? nullptr : customData.TryGet(key);
    if (!custom) {
        return;
    }
    if (const double* number = custom->If<double>()) {
        value = static_cast<float>(*number);
    } else {
        Log.Error("Custom value was found but has wrong type (key={0},expected_type=Double,actual_type={1})", key,
                  custom->UnderlyingType());
    }
}

bool ConditionsUtils::IsMatch(bool value, BoolCase predicate) {
    return predicate == BoolCase::Any || value == (predicate == BoolCase::True);
}

bool ConditionsUtils::IsMatch(float value, const FloatCase& predicate) {
    switch (predicate.condition) {
    case FloatCondition::Any:
        return true;
    case FloatCondition::Less:
        return value < predicate.value;
    case FloatCondition::Greater:
        return value > predicate.value;
    case FloatCondition::Eq:
        // With a limit of 0.5, 0.505 matches and 0.52 does not.
        return std::abs(value - predicate.value) <= 0.01F;
    }
    throw ArgumentOutOfRangeException(Format("predicate: {0}", predicate.condition));
}

float AiEcsActionBase::FrameSeconds() const {
    return client().systemTime().Delta;
}

} // namespace Qel::Lumo::Shared
