/*
 * Builds the meta engine's exceptions and turns a caught exception into a code or a text. The
 * lookups take an `exception_ptr` and test its kind through `ExceptionAs`, so they need no rethrow
 * here. `FormatException` follows the process-wide develop switch, whereas `GetErrorMessage`
 * leaves the choice to its caller's flag.
 */
#include "meta_engine/commons/errors.h"

#include <atomic>

#include "base/format.h"

namespace Qel::Meta::Engine {
namespace {

// Atomic, so that it can be switched while other threads format exceptions.
std::atomic<bool> developMode = false;

}

MetaEngineException::MetaEngineException(std::string message, std::exception_ptr inner)
    : Exception(std::move(message), std::move(inner)) {}

MetaEngineException::MetaEngineException(Engine::ErrorCode errorCode, std::string message)
    : Exception(std::move(message)), _errorCode(errorCode) {}

PlayerWithSameNameAlreadyExist::PlayerWithSameNameAlreadyExist(std::string message)
    : MetaEngineException(Engine::ErrorCode::PlayerWithSameNameAlreadyExists, std::move(message)) {}

PlayerWithSameNameAlreadyExist::PlayerWithSameNameAlreadyExist(std::string message, std::exception_ptr inner)
    : MetaEngineException(std::move(message), std::move(inner)) {}

const MetaEngineException*
ErrorCompanion::FindMetaException(const std::exception_ptr& exception,
                                  const std::function<bool(const MetaEngineException&)>& accepts) {
    // Searches depth first and in order, so the first accepted exception wins. If nothing inside
    // is accepted, the aggregate itself still goes through the test below.
    if (const auto* aggregate = ExceptionAs<AggregateException>(exception)) {
        for (const std::exception_ptr& inner : aggregate->InnerExceptions()) {
            if (const auto* found = FindMetaException(inner, accepts)) {
                return found;
            }
        }
    }
    const auto* found = ExceptionAs<MetaEngineException>(exception);
    // An empty `accepts` takes any meta exception; it has to be tested first, since calling an
    // empty `std::function` throws.
    return found && (!accepts || accepts(*found)) ? found : nullptr;
}

ErrorCode ErrorCompanion::GetErrorCode(const std::exception_ptr& exception) {
    // An aggregate around a `LobbyClosed` failure therefore gives `InternalError`, while
    // `IsErrorOf` would find the code inside.
    const auto* found = ExceptionAs<MetaEngineException>(exception);
    return found ? found->ErrorCode() : ErrorCode::InternalError;
}

std::string ErrorCompanion::GetErrorMessage(const std::exception_ptr& exception, bool exposeException) {
    return exposeException ? Format("Internal server error:\r\n{0}", DescribeException(exception))
                           : "Internal server error.";
}

bool Settings::DevelopMode() {
    return developMode;
}

void Settings::SetDevelopMode(bool on) {
    developMode = on;
}

std::string Formatters::FormatException(const std::exception_ptr& exception) {
    return Settings::DevelopMode() ? DescribeException(exception)
                                   : Format("({0}) {1}", TypeNameOf(exception), MessageOf(exception));
}

} // namespace Qel::Meta::Engine
