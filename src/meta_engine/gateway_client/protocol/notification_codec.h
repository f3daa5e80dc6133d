#pragma once

#include <memory>
#include <string_view>

#include "meta_engine/gateway_client/protocol/lobby.h"
#include "meta_engine/model/wire/records.h"

namespace Qel::Meta::Engine {

/// A registry that knows every kind of notification by its dotted name.
std::shared_ptr<ITypeRegistry> MakeNotificationTypeRegistry();

std::string_view WireNameOf(const Notification& notification);

CustomObjectDto CreateCustomObjectDto(const ISerializer& serializer, const ITypeRegistry& registry,
                                      const Notification& notification);

/// Reads a notification in the format that `dto` names. Throws for an unknown type.
Notification CreateCustomObject(const CustomObjectDto& dto, ITypeRegistry& registry);

} // namespace Qel::Meta::Engine
