/*
 * Converts between the Notification variant and CustomObjectDto, which holds a format, a type name
 * and the encoded bytes. For each kind, NotificationRecord joins the DescribeRecord overload that
 * lays out its fields with the WireName that identifies it. Writing visits the variant, asks the
 * registry for the name and serializes the record; reading finds the type by that name,
 * deserializes it and turns it back into the variant. A new kind in the variant needs both a
 * DescribeRecord overload and a WireName.
 */
#include "meta_engine/gateway_client/protocol/notification_codec.h"

#include "meta_engine/gateway_client/protocol/msg_pack_serializer.h"
#include "meta_engine/model/wire/converters.h"

namespace Qel::Meta::Engine {
namespace {

// Sends a time as its bare tick count, in both directions. When writing, the last line puts the
// same ticks back; when reading, fields has replaced ticks and the last line carries the new value
// into time.
void DescribeTicks(Fields& fields, std::string_view name, DateTime& time) {
    std::int64_t ticks = time.Ticks();
    fields(name, ticks);
    time = DateTime(ticks);
}

// In these overloads the ids go through Required and the other fields through the plain call. The
// order of the calls is the order of the MessagePack array.
void DescribeRecord(Fields& fields, LobbyMemberJoinedNotification& record) {
    fields.Required("LobbyId", record.LobbyId);
    fields("LobbyVersion", record.LobbyVersion);
    fields("LobbyMembersCount", record.LobbyMembersCount);
    fields.Required("MemberId", record.MemberId);
    fields("MemberData", record.MemberData);
}

// LobbyClosed comes before MemberId, so MemberId is at position 4 here but at position 3 in the
// joined notification.
void DescribeRecord(Fields& fields, LobbyMemberLeaveNotification& record) {
    fields.Required("LobbyId", record.LobbyId);
    fields("LobbyVersion", record.LobbyVersion);
    fields("LobbyMembersCount", record.LobbyMembersCount);
    fields("LobbyClosed", record.LobbyClosed);
    fields.Required("MemberId", record.MemberId);
}

void DescribeRecord(Fields& fields, LobbyDataChangedNotification& record) {
    fields.Required("LobbyId", record.LobbyId);
    fields("LobbyVersion", record.LobbyVersion);
    fields("LobbyData", record.LobbyData);
}

void DescribeRecord(Fields& fields, LobbyMemberDataChangedNotification& record) {
    fields.Required("LobbyId", record.LobbyId);
    fields("LobbyVersion", record.LobbyVersion);
    fields.Required("MemberId", record.MemberId);
    fields("MemberData", record.MemberData);
}

void DescribeRecord(Fields& fields, LobbyOwnerChangedNotification& record) {
    fields.Required("LobbyId", record.LobbyId);
    fields("LobbyVersion", record.LobbyVersion);
    fields("LobbyMembersCount", record.LobbyMembersCount);
    fields.Required("OwnerId", record.OwnerId);
}

// Carries no lobby version, unlike the notifications above.
void DescribeRecord(Fields& fields, LobbyInvitePlayerNotification& record) {
    fields.Required("LobbyId", record.LobbyId);
    fields.Required("MemberId", record.MemberId);
    fields("LobbyData", record.LobbyData);
    DescribeTicks(fields, "CreatedAt", record.CreatedAt);
}

void DescribeRecord(Fields& fields, LobbyInviteRejectedNotification& record) {
    fields.Required("LobbyId", record.LobbyId);
    fields.Required("PlayerId", record.PlayerId);
}

// The primary template supplies no name, and a kind without a specialisation would still compile,
// so add one with each new kind. The names are matched as text by whoever reads the message: they
// must stay as they are even if a C++ type is renamed.
template <class T>
constexpr std::string_view WireName;
template <>
constexpr std::string_view WireName<LobbyMemberJoinedNotification> =
    "Qel.Meta.Engine.Core.Lobby.LobbyMemberJoinedNotificationDto";
template <>
constexpr std::string_view WireName<LobbyMemberLeaveNotification> =
    "Qel.Meta.Engine.Core.Lobby.LobbyMemberLeaveNotificationDto";
template <>
constexpr std::string_view WireName<LobbyDataChangedNotification> =
    "Qel.Meta.Engine.Core.Lobby.LobbyDataChangedNotificationDto";
template <>
constexpr std::string_view WireName<LobbyMemberDataChangedNotification> =
    "Qel.Meta.Engine.Core.Lobby.LobbyMemberDataChangedNotificationDto";
template <>
constexpr std::string_view WireName<LobbyOwnerChangedNotification> =
    "Qel.Meta.Engine.Core.Lobby.LobbyOwnerChangedNotificationDto";
template <>
constexpr std::string_view WireName<LobbyInvitePlayerNotification> =
    "Qel.Meta.Engine.Core.Lobby.LobbyInvitePlayerNotificationDto";
template <>
constexpr std::string_view WireName<LobbyInviteRejectedNotification> =
    "Qel.Meta.Engine.Core.Lobby.LobbyInviteRejectedNotificationDto";

/// The wire form of one kind of notification.
template <class T>
struct NotificationRecord {
    static constexpr std::string_view FullName = WireName<T>;

    T notification;

    void Describe(Fields& fields) { DescribeRecord(fields, notification); }
    // Returns the whole variant and not T, because CreateCustomObject casts the result to
    // Notification.
    Notification ToModel() const { return notification; }
};

// The argument serves only to deduce Kinds, and its value is never read. An alternative added to
// the variant is thus registered without a change here.
template <class... Kinds>
std::vector<const SerializableType*> RecordTypesOf(const std::variant<Kinds...>&) {
    return {&SerializableType::Of<NotificationRecord<Kinds>>()...};
}

} // namespace

std::shared_ptr<ITypeRegistry> MakeNotificationTypeRegistry() {
    return std::make_shared<DefaultTypeRegistry>(RecordTypesOf(Notification()));
}

std::string_view WireNameOf(const Notification& notification) {
    return std::visit([]<class T>(const T&) { return WireName<T>; }, notification);
}

CustomObjectDto CreateCustomObjectDto(const ISerializer& serializer, const ITypeRegistry& registry,
                                      const Notification& notification) {
    return std::visit(
        [&]<class T>(const T& held) {
            // Name and bytes come from the same record type, and the format from the serializer
            // that makes the bytes, so the three parts agree.
            return CustomObjectDto{serializer.SerializationFormat(),
                                   registry.GetSerializationNameOfType(SerializableType::Of<NotificationRecord<T>>()),
                                   serializer.SerializeToByteArray(NotificationRecord<T>{held})};
        },
        notification);
}

Notification CreateCustomObject(const CustomObjectDto& dto, ITypeRegistry& registry) {
    // An unknown name fails here, before any of the bytes are decoded.
    const SerializableType& type = registry.GetTypeBySerializationName(dto.Type);
    // The serializer follows the format stored in dto, which may differ from that of the
    // surrounding message.
    const std::any record = SerializerFor(dto.Format).Deserialize(type, RequiredMember(dto.Bytes, "bytes"));
    return std::any_cast<Notification>(type.ToModel(record));
}

} // namespace Qel::Meta::Engine
