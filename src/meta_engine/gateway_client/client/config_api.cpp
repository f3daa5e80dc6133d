#include "meta_engine/gateway_client/client/config_api.h"

#include "meta_engine/model/wire/converters.h"

namespace Qel::Meta::Engine {

NullGatewayClientConfigCache& NullGatewayClientConfigCache::Instance() {
    static NullGatewayClientConfigCache shared;
    return shared;
}

Task<GameConfig> ConfigApi::Get(Version version, Maybe<TimeSpan> timeout) {
    if (const Maybe<GameConfigDto> cached = co_await _cache.FindGameConfig(version)) {
        co_return DtoToModelConverter::CreateGameConfig(*cached);
    }
    auto response = co_await Send<GetConfigRpc>({version.Value}, timeout);
    GameConfig config = DtoToModelConverter::CreateGameConfig(RequiredMember(response.ConfigDto, "configuration"));
    co_await _cache.SaveGameConfig({std::move(*response.ConfigDto), version});
    co_return config;
}

Task<GetConfigChunkRpc::Response> ConfigApi::GetChunk(Version version, std::int32_t chunkIndex,
                                                      Maybe<TimeSpan> timeout) {
    return Send<GetConfigChunkRpc>({version.Value, chunkIndex}, timeout);
}

} // namespace Qel::Meta::Engine
