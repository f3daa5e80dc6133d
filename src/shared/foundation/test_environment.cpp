/*
 * Expands a short list of test stands into the full addresses and ports of their services.
 * Describe reads the raw settings, OnLoaded then builds the Services table from them, and Stand
 * looks a stand up there by name.
 */
#include "shared/foundation/test_environment.h"

#include "base/fields.h"
#include "platform/assets/assets.h"
#include "shared/foundation/lumo_exception.h"

namespace Qel::Lumo::Shared {
namespace {

constexpr const char* AllInterfaces = "+";

}

std::shared_ptr<const TestEnvironment> TestEnvironment::Load(Assets& assets) {
    return assets.Load<TestEnvironment>("Settings/TestStands");
}

// The lookup ignores case. The reference points into Services, which OnLoaded clears, so it must
// not be kept across a reload.
const TestEnvironment::Item& TestEnvironment::Stand(const std::string& name) const {
    const Item* stand = Services.Find(name);
    if (stand == nullptr) {
        throw LumoException("Unknown test environment: " + name);
    }
    return *stand;
}

void TestEnvironment::Describe(Fields& fields) {
    fields("user", _user);
    fields("runtime", _runtime);
    fields("loopback", _loopback);
    fields("stands", _stands);
}

void TestEnvironment::OnLoaded() {
    Services.clear();
    for (const StandSettings& stand : _stands) {
        const std::string runtime = stand.runtime.GetOrElse(_runtime);
        // Without shared meta services the stand's own host and port serve as the base, and the
        // empty name marks them as unshared.
        const SharedMeta meta = stand.sharedMeta.GetOrElse(SharedMeta{"", _user, stand.host, stand.port});
        // A stand at port 7000 has its game server there, metrics at 7001 and ping at 7002.
        // Unshared meta services fill 7003 to 7010, so stands on one machine need base ports at
        // least 11 apart.
        Services.Add(stand.name, {.Runtime = runtime,
                                  .GameServer = {_user, stand.host, stand.port},
                                  .GameServerMetrics = {_user, AllInterfaces, stand.port + MetricsPortOffset},
                                  .GamePingPort = stand.port + GamePingPortOffset,
                                  .Meta = LayOutMeta(runtime, meta.name, {meta.user, meta.host, meta.port})});
    }
}

TestEnvironment::MetaEnvironment TestEnvironment::LayOutMeta(const std::string& runtime, const std::string& name,
                                                             const Host& base) const {
    const auto exposed = [&](int offset) { return Host{base.User, base.Address, base.Port + offset}; };
    const auto internal = [&](int offset) { return Host{base.User, _loopback, base.Port + offset}; };
    return {.Runtime = runtime,
            .Name = name,
            .MetaApi = exposed(MetaApiOffset),
            .MetaGateway = exposed(MetaGatewayOffset),
            .MetaAdminPanel = exposed(MetaAdminPanelOffset),
            .ClusterNode = {_loopback, base.Port + ClusterSiloOffset, base.Port + ClusterGatewayOffset},
            .SettingsDb = internal(SettingsDbPortOffset),
            .AuthDb = internal(AuthDbPortOffset),
            .PlayerDb = internal(PlayersDbPortOffset)};
}

void TestEnvironment::SharedMeta::Describe(Fields& fields) {
    fields.Required("name", name);
    fields("user", user);
    fields.Required("host", host);
    fields.Required("port", port);
}

// The last two fields are optional: left out, they stay empty, and OnLoaded falls back to the
// common runtime and the stand's own host.
void TestEnvironment::StandSettings::Describe(Fields& fields) {
    fields.Required("name", name);
    fields.Required("host", host);
    fields.Required("port", port);
    fields("runtime", runtime);
    fields("sharedMeta", sharedMeta);
}

} // namespace Qel::Lumo::Shared
