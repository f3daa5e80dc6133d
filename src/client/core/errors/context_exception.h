/*
 * Carries the failed object along with the message and any inner exception, for the catcher to
 * read.
 */
#pragma once

#include <exception>
#include <string>
#include <utility>

#include "base/exceptions.h"

namespace Qel::Lumo::Client {

/// An exception that tells which object failed.
template <class T>
class ContextException : public Exception {
public:
    ContextException(T context, std::string message, std::exception_ptr inner = {})
        : Exception(std::move(message), std::move(inner)), _context(std::move(context)) {}

    const T& Context() const { return _context; }

private:
    // Held by value; if T is a pointer, its target must outlive the exception.
    T _context;
};

} // namespace Qel::Lumo::Client
