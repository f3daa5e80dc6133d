/*
 * Raises the error that unwrapping an absent `Maybe` gives.
 */
#include "base/maybe.h"

#include "base/exceptions.h"

namespace Qel::inline Base {

void ThrowEmptyMaybe() {
    throw InvalidOperationException("The optional value is absent.");
}

} // namespace Qel::inline Base
