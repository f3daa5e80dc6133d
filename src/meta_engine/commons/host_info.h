#pragma once

#include <cstddef>
#include <cstdint>
#include <map>
#include <string>
#include <string_view>

#include "base/fields.h"
#include "base/maybe.h"

namespace Qel::Meta::Engine {

/// The address of a battle server.
class GameServer {
public:
    GameServer(std::string_view address, int port);

    const std::string& Address() const { return _address; }
    int Port() const { return _port; }

    std::string ToString() const;
    bool operator==(const GameServer&) const = default;
    std::size_t GetHashCode() const { return HashOf(_address, _port); }

private:
    std::string _address;
    int _port;
};

/// Where a program came from.
struct BuildInfo {
    Maybe<std::string> Configuration;
    Maybe<std::string> Version;
    Maybe<std::string> VcsBranch;
    Maybe<std::string> VcsCommit;
    Maybe<std::string> GitHubCommitUrl;

    /// From a program's build metadata, whose keys are the names of these fields.
    static BuildInfo From(const std::map<std::string, std::string>& metadata);

    void Describe(Fields& fields);
};

/// What a hosting server reports about itself.
struct AppStatus {
    BuildInfo CoreBuildInfo;
    BuildInfo HostBuildInfo;
    std::int64_t UptimeMs = 0;

    void Describe(Fields& fields);
};

} // namespace Qel::Meta::Engine
