/*
 * Converts the player records between their wire and model forms and packs commands into requests.
 * Both ToModel functions pass the optional part of an answer through RequiredMember, so an answer
 * without it throws instead of giving an empty result.
 */
#include "meta_engine/gateway_client/protocol/player_rpc.h"

#include "meta_engine/model/wire/converters.h"

namespace Qel::Meta::Engine {

GetPlayerResult ToModel(const GetPlayerRpc::Response& response) {
    return {PlayerId(response.PlayerId), DtoToModelConverter::CreateVersionedPlayerSnapshot(
                                             RequiredMember(response.PlayerSnapshot, "player snapshot"))};
}

ExecuteCommandRpc::Response ToDto(const CommandResult& result) {
    return {Protocol::Transaction{result.ExecutionDateTime, result.GameConfigVersion.Value, result.PlayerVersion.Value,
                                  ModelToDtoConverter::CreateEventsDto(result.Events)}};
}

CommandResult ToModel(const ExecuteCommandRpc::Response& response) {
    // Binds by declaration order, so reordering the members of Protocol::Transaction could
    // silently swap the two versions, which share a type.
    const auto& [timestamp, gameConfigVersion, playerVersion, events] =
        RequiredMember(response.Transaction, "transaction");
    return {timestamp, Version(gameConfigVersion), Version(playerVersion),
            DtoToModelConverter::GetEventsFromDto(timestamp, events)};
}

ExecuteCommandRpc::Request MakeCommandRequest(const AnyCommand& command, const Maybe<TransactionId>& transactionId,
                                              const ISerializer& serializer) {
    // Format, options and bytes come from one serializer, so CommandSerializationKind truly
    // describes CommandBytes.
    return {transactionId.Map(&TransactionId::Value), serializer.SerializationFormat(),
            std::string(command.Type().Name()), serializer.Encode(command.ToDocument(serializer.Options()))};
}

} // namespace Qel::Meta::Engine
