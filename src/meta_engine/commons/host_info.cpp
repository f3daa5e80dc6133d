/*
 * Checks and formats a battle server's address, and names the fields under which build and status
 * records are stored. `BuildInfo::From` turns the metadata into a document and reads the record
 * back from it, so the names in `Describe` must match the metadata keys.
 */
#include "meta_engine/commons/host_info.h"

#include "base/format.h"
#include "meta_engine/commons/ensure.h"

namespace Qel::Meta::Engine {

GameServer::GameServer(std::string_view address, int port)
    : _address(Ensure::NotBlank(address, "address")), _port(port) {}

std::string GameServer::ToString() const {
    return Format("{0}:{1}", _address, _port);
}

BuildInfo BuildInfo::From(const std::map<std::string, std::string>& metadata) {
    return FromDocument<BuildInfo>(ToDocument(metadata));
}

void BuildInfo::Describe(Fields& fields) {
    fields("Configuration", Configuration);
    fields("Version", Version);
    fields("VcsBranch", VcsBranch);
    fields("VcsCommit", VcsCommit);
    fields("GitHubCommitUrl", GitHubCommitUrl);
}

void AppStatus::Describe(Fields& fields) {
    fields("CoreBuildInfo", CoreBuildInfo);
    fields("HostBuildInfo", HostBuildInfo);
    fields("UptimeMs", UptimeMs);
}

} // namespace Qel::Meta::Engine
