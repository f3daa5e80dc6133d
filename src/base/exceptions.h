#pragma once

#include <exception>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace Qel::inline Base {

/// Root of our exceptions: a message, a kind name for logs and an optional cause.
class Exception : public std::exception {
public:
    explicit Exception(std::string message = {}, std::exception_ptr inner = nullptr);

    const char* what() const noexcept override { return _message.c_str(); }
    const std::string& Message() const { return _message; }
    const std::exception_ptr& InnerException() const { return _inner; }
    virtual std::string_view TypeName() const { return "Exception"; }

private:
    std::string _message;
    std::exception_ptr _inner;
};

/// Declares an exception kind that adds nothing to its parent but its identity.
#define QEL_EXCEPTION_KIND(Name, Parent) \
    class Name : public Parent { \
    public: \
        using Parent::Parent; \
        std::string_view TypeName() const override { \
            return #Name; \
        } \
    }

QEL_EXCEPTION_KIND(ArgumentException, Exception);
QEL_EXCEPTION_KIND(ArgumentNullException, ArgumentException);
QEL_EXCEPTION_KIND(ArgumentOutOfRangeException, ArgumentException);
QEL_EXCEPTION_KIND(InvalidOperationException, Exception);
QEL_EXCEPTION_KIND(ObjectDisposedException, InvalidOperationException);
QEL_EXCEPTION_KIND(NullReferenceException, Exception);
QEL_EXCEPTION_KIND(IndexOutOfRangeException, Exception);
QEL_EXCEPTION_KIND(KeyNotFoundException, Exception);
QEL_EXCEPTION_KIND(InvalidCastException, Exception);
QEL_EXCEPTION_KIND(NotSupportedException, Exception);
QEL_EXCEPTION_KIND(NotImplementedException, Exception);
QEL_EXCEPTION_KIND(FormatException, Exception);
QEL_EXCEPTION_KIND(OverflowException, Exception);
QEL_EXCEPTION_KIND(DivideByZeroException, Exception);
QEL_EXCEPTION_KIND(SerializationException, Exception);
QEL_EXCEPTION_KIND(IOException, Exception);
QEL_EXCEPTION_KIND(EndOfStreamException, IOException);
QEL_EXCEPTION_KIND(SocketException, Exception);
QEL_EXCEPTION_KIND(TimeoutException, Exception);
QEL_EXCEPTION_KIND(OperationCanceledException, Exception);

/// Several failures reported as one. Its cause is the first of them.
class AggregateException : public Exception {
public:
    explicit AggregateException(std::vector<std::exception_ptr> errors,
                                std::string message = "One or more errors occurred.");

    const std::vector<std::exception_ptr>& InnerExceptions() const { return _errors; }
    std::string_view TypeName() const override { return "AggregateException"; }

private:
    std::vector<std::exception_ptr> _errors;
};

/// The captured exception as a `T`, or null if it is of another kind. Valid as long as `error` is.
template <class T>
const T* ExceptionAs(const std::exception_ptr& error) {
    if (!error) {
        return nullptr;
    }
    try {
        std::rethrow_exception(error);
    } catch (const T& typed) {
        return &typed;
    } catch (...) {
        return nullptr;
    }
}

std::string MessageOf(const std::exception_ptr& error);
std::string TypeNameOf(const std::exception_ptr& error);

/// "Kind: message", followed by the same for each cause.
std::string DescribeException(const std::exception_ptr& error);

[[noreturn]] void ThrowIndexOutOfRange(long long index, std::size_t size);

/// `list[index]`, throwing in every build when the index is outside the list.
template <class List>
decltype(auto) At(List&& list, long long index) {
    if (index < 0 || static_cast<std::size_t>(index) >= std::size(list)) {
        ThrowIndexOutOfRange(index, std::size(list));
    }
    return list[static_cast<std::size_t>(index)];
}

} // namespace Qel::inline Base
