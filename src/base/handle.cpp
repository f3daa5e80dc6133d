/*
 * Creates an object's counted record when a ticket is first made from it, and frees it with the
 * last reference.
 */
#include "base/handle.h"

#include "base/exceptions.h"

namespace Qel::inline Base {

Trackable::Ticket::Ticket(const Trackable& object) {
    if (!object._self._record) {
        // The new record's count of one stands for `_self`.
        object._self._record = new Record;
    }
    *this = object._self;
}

void Trackable::Ticket::Release() {
    if (--_record->references == 0) {
        delete _record;
    }
}

void ThrowDeadHandle() {
    throw NullReferenceException("The object is missing or has been destroyed.");
}

} // namespace Qel::inline Base
