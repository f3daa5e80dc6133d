/*
 * Sends each request to the gateway as one blocking JSON POST and turns the reply into a model
 * object. The Sync calls work on the caller's thread: a request goes through Post, PostJson and
 * Parse in turn, and ToModel converts what comes out. The Async calls put the same work on the
 * queue and return a task. Failure is reported by exception, and its type tells a request without
 * an answer from a refusal by the server and from an unreadable reply.
 */
#include "meta_engine/gateway_client/client/http_client.h"

#include <httplib.h>

#include "meta_engine/commons/log.h"
#include "meta_engine/gateway_client/protocol/auth_rpc.h"

namespace Qel::Meta::Engine {
namespace {

const Logger Log("HttpClient");

constexpr int StatusOk = 200;
constexpr int WorkersCount = 2;
constexpr int MaxWaitingCalls = 100;
constexpr TimeSpan MaxWait = TimeSpan::FromSeconds(100);

httplib::Response PostJson(const std::string& url, const std::string& body, const AuthTokenEncrypted* token) {
    httplib::Headers headers;
    if (token) {
        headers.emplace(Headers::AuthToken, token->Value);
    }
    const std::size_t schemeEnd = url.find("://");
    const std::size_t pathStart = url.find('/', schemeEnd == std::string::npos ? 0 : schemeEnd + 3);
    httplib::Client connection(url.substr(0, pathStart));
    const httplib::Result result = connection.Post(url.substr(pathStart), headers, body, "application/json");
    if (!result) {
        throw SocketException("HTTP request failed: " + httplib::to_string(result.error()));
    }
    return *result;
}

/// A reply can hold the token, and so can a parser's quotation of it: neither is logged or passed on.
template <class T>
T Parse(std::string_view route, const std::string& body) {
    try {
        return FromJson<T>(body);
    } catch (const Exception&) {
        const std::string problem = Format("Can't parse reply (route={0},length={1})", route, body.size());
        Log.E(problem);
        throw SerializationException(problem);
    }
}

} // namespace

HttpClient::HttpClient(std::string hostUrl)
    : _hostUrl(std::move(hostUrl)), _workers("meta-http", WorkersCount, MaxWaitingCalls, MaxWait) {}

template <Rpc T>
typename T::Response HttpClient::Post(std::string_view route, const typename T::Request& request,
                                      const AuthTokenEncrypted* token) const {
    const httplib::Response response = PostJson(_hostUrl + std::string(route), ToJson(request), token);
    if (response.status != StatusOk) {
        // A status other than 200 must bring an error object in its body. If it brings something
        // else, such as a proxy's HTML page, Parse throws SerializationException instead and the
        // status is not reported.
        throw MetaEngineException(Parse<Protocol::Error>(route, response.body).Message);
    }
    return Parse<typename T::Response>(route, response.body);
}

Authorized HttpClient::AuthSync(const AuthFactors& authFactors, bool createNewProfileIfNotFound) const {
    return RequireAuthorized(ToModel(
        Post<AuthorizeRpc>("/client/auth/authorize", {ToDto(authFactors), createNewProfileIfNotFound}, nullptr)));
}

GetPlayerResult HttpClient::GetPlayerSync(const AuthTokenEncrypted& authToken) const {
    return ToModel(Post<GetPlayerRpc>("/client/player/get", {}, &authToken));
}

CommandResult HttpClient::ExecuteCommandSync(const AuthTokenEncrypted& authToken, const AnyCommand& command,
                                             const Maybe<TransactionId>& transactionId) const {
    return ToModel(Post<ExecuteCommandRpc>(
        "/client/player/exec", MakeCommandRequest(command, transactionId, JsonSerializer::Instance()), &authToken));
}

Task<Authorized> HttpClient::AuthAsync(AuthFactors authFactors, bool createNewProfileIfNotFound) {
    // The lambda holds copies of the arguments, as it may run after this call has returned. It
    // holds `this` as a bare pointer, so the client must outlive the queued work.
    return _workers.Execute([=, this] { return AuthSync(authFactors, createNewProfileIfNotFound); });
}

Task<GetPlayerResult> HttpClient::GetPlayerAsync(AuthTokenEncrypted authToken) {
    return _workers.Execute([=, this] { return GetPlayerSync(authToken); });
}

Task<CommandResult> HttpClient::ExecuteCommandAsync(AuthTokenEncrypted authToken, AnyCommand command,
                                                    Maybe<TransactionId> transactionId) {
    return _workers.Execute([=, this] { return ExecuteCommandSync(authToken, command, transactionId); });
}

} // namespace Qel::Meta::Engine
