/*
 * Constructs the exception types and turns captured exceptions into text. The describing functions
 * learn the type of an exception_ptr through ExceptionAs, which rethrows it.
 */
#include "base/exceptions.h"

#include <fmt/format.h>

namespace Qel::inline Base {

Exception::Exception(std::string message, std::exception_ptr inner)
    : _message(std::move(message)), _inner(std::move(inner)) {}

// The base is initialised before _errors, so the first error is copied out before the vector is
// moved away.
AggregateException::AggregateException(std::vector<std::exception_ptr> errors, std::string message)
    : Exception(std::move(message), errors.empty() ? nullptr : errors.front()), _errors(std::move(errors)) {}

std::string MessageOf(const std::exception_ptr& error) {
    const auto* known = ExceptionAs<std::exception>(error);
    // A null pointer, or a thrown object not derived from std::exception, gives the fallback text.
    return known ? known->what() : "Unknown error";
}

std::string TypeNameOf(const std::exception_ptr& error) {
    const auto* ours = ExceptionAs<Exception>(error);
    return std::string(ours ? ours->TypeName() : "Exception");
}

std::string DescribeException(const std::exception_ptr& error) {
    std::string text = TypeNameOf(error) + ": " + MessageOf(error);
    // Only the single inner cause is followed, so an aggregate shows its first error alone.
    if (const auto* ours = ExceptionAs<Exception>(error); ours && ours->InnerException()) {
        text += " ---> " + DescribeException(ours->InnerException());
    }
    return text;
}

void ThrowIndexOutOfRange(long long index, std::size_t size) {
    throw IndexOutOfRangeException(fmt::format("Index {} is outside a list of {} elements.", index, size));
}

} // namespace Qel::inline Base
