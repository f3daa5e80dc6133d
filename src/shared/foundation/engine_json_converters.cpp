/*
 * Stores geometry as a record with one list of numbers. `NumberList` works on a span of the
 * caller's floats, so reading writes straight into them.
 */
#include "shared/foundation/engine_json_converters.h"

#include <glm/gtc/type_ptr.hpp>

#include "base/fields.h"

namespace Qel::Lumo::Shared {
namespace {

struct NumberList {
    std::string_view member;
    std::span<float> numbers;

    void Describe(Fields& fields) {
        std::vector<Maybe<float>> list(numbers.begin(), numbers.end());
        fields(member, list);
        if (fields.IsReading()) {
            // Fits the list to the target: [1, null] becomes (1, 0, 0) for a vector, and surplus
            // numbers are dropped.
            list.resize(numbers.size());
            std::ranges::transform(list, numbers.begin(), [](Maybe<float> number) { return number.GetOrElse(0); });
        }
    }
};

} // namespace

void EngineJsonConverters::Describe(Fields& fields, std::string_view name, Vector3& vector) {
    std::array numbers{vector.x, vector.y, vector.z};
    NumberList list{"v", numbers};
    fields(name, list);
    // The vector was copied into an array, so it needs copying back; the matrix is read in place.
    if (fields.IsReading()) {
        vector = {numbers[0], numbers[1], numbers[2]};
    }
}

void EngineJsonConverters::Describe(Fields& fields, std::string_view name, Matrix4& matrix) {
    NumberList list{"m", {glm::value_ptr(matrix), sizeof(matrix) / sizeof(float)}};
    fields(name, list);
}

} // namespace Qel::Lumo::Shared
