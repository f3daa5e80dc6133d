#pragma once

#include <cstdint>
#include <exception>
#include <functional>
#include <string>

#include "base/enum_names.h"
#include "base/exceptions.h"

namespace Qel::Meta::Engine {

/// Why a meta operation failed. The numbers travel on the wire.
enum class ErrorCode : std::int32_t {
    InternalError = 0,
    AuthError = 1,
    AuthAmbiguousPlayers = 2,
    PlayerNotFound = 100,
    PlayerWithSameNameAlreadyExists = 101,
    LobbyMaxMembersReached = 201,
    LobbyClosed = 202,
    LobbyAccessDenied = 203,
    LobbyNotFound = 204,
    GatewayPlayerNotFound = 301,
};
QEL_ENUM_NAMES(ErrorCode, InternalError, AuthError, AuthAmbiguousPlayers, PlayerNotFound,
               PlayerWithSameNameAlreadyExists, LobbyMaxMembersReached, LobbyClosed, LobbyAccessDenied, LobbyNotFound,
               GatewayPlayerNotFound);

/// A failure of the meta engine's rules, with the code that the server reports to the client.
class MetaEngineException : public Exception {
public:
    explicit MetaEngineException(std::string message = "Unexpected internal error", std::exception_ptr inner = {});
    MetaEngineException(Engine::ErrorCode errorCode, std::string message);

    Engine::ErrorCode ErrorCode() const { return _errorCode; }
    std::string_view TypeName() const override { return "MetaEngineException"; }

private:
    Engine::ErrorCode _errorCode = Engine::ErrorCode::InternalError;
};

/// The name that a player asked for is taken.
class PlayerWithSameNameAlreadyExist : public MetaEngineException {
public:
    explicit PlayerWithSameNameAlreadyExist(std::string message = "Not unique player name");
    PlayerWithSameNameAlreadyExist(std::string message, std::exception_ptr inner);

    std::string_view TypeName() const override { return "PlayerWithSameNameAlreadyExist"; }
};

/// The request never reached a server that could judge it, so it may be sent again.
QEL_EXCEPTION_KIND(ConnectionLostException, MetaEngineException);

/// A failure of the engine's own machinery rather than of the game's rules.
QEL_EXCEPTION_KIND(InfrastructureException, Exception);

namespace ErrorCompanion {

/// The first meta exception that `accepts` takes: `exception` itself, or one inside its aggregates. Null when there is
/// none; otherwise it lives as long as `exception`.
const MetaEngineException* FindMetaException(const std::exception_ptr& exception,
                                             const std::function<bool(const MetaEngineException&)>& accepts = {});

template <class T = MetaEngineException>
bool IsErrorOf(const std::exception_ptr& exception, ErrorCode errorCode) {
    return FindMetaException(exception, [errorCode](const MetaEngineException& found) {
               return found.ErrorCode() == errorCode && dynamic_cast<const T*>(&found) != nullptr;
           }) != nullptr;
}

/// `InternalError` for anything but a meta exception. Does not look inside aggregates.
ErrorCode GetErrorCode(const std::exception_ptr& exception);

/// What the server tells a client about an unexpected failure.
std::string GetErrorMessage(const std::exception_ptr& exception, bool exposeException);

} // namespace ErrorCompanion

/// Process-wide switches of a hosting server. The client leaves them off.
namespace Settings {

bool DevelopMode();
void SetDevelopMode(bool on);

inline constexpr auto& DumpExceptionStackTrace = DevelopMode;
inline constexpr auto& DumpExceptionsToLog = DevelopMode;
inline constexpr auto& DumpExceptionsToApiResponse = DevelopMode;

} // namespace Settings

namespace Formatters {

/// The full text in develop mode; otherwise "(Kind) message".
std::string FormatException(const std::exception_ptr& exception);

} // namespace Formatters

} // namespace Qel::Meta::Engine
