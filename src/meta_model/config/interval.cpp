/*
 * Draws whole numbers from an interval and turns blank text into an absent value.
 */
#include "meta_model/config/interval.h"

#include <cstdint>

#include "base/random.h"
#include "base/text.h"

namespace Qel::Lumo::Meta::Model {

int Rnd(const Interval<int>& interval, Random& rnd, int min, int max) {
    // Counted in 64 bits, since the largest integer is a usual upper end.
    const std::int64_t low = interval.Left.GetOrElse(min);
    const std::int64_t count = interval.Right.GetOrElse(max) - low + 1;
    if (count < 0) {
        throw ArgumentOutOfRangeException("The lower end of the range is above its upper end.");
    }
    // The cast drops the fraction: for 3 to 5 the count is 3, and a draw of 0.5 gives 3 + 1 = 4.
    return static_cast<int>(low + static_cast<std::int64_t>(rnd.NextDouble() * static_cast<double>(count)));
}

Maybe<std::string> MaybeExtensions::AsMaybe(std::string_view text) {
    if (Text::IsBlank(text)) {
        return {};
    }
    return std::string(text);
}

} // namespace Qel::Lumo::Meta::Model
