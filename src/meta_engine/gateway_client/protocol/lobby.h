#pragma once

#include <cstdint>
#include <string>
#include <variant>
#include <vector>

#include "meta_engine/model/bundle.h"
#include "meta_engine/model/ids.h"
#include "meta_engine/model/version.h"

namespace Qel::Meta::Engine {

/// A lobby as its members see it.
struct LobbySnapshot {
    struct Member {
        PlayerId Id;
        BundleSnapshot Data;
    };

    LobbyId Id;
    Engine::Version Version;
    PlayerId OwnerId;
    BundleSnapshot Data;
    std::int32_t MembersLimit = 0;
    std::vector<Member> Members;
};

// A notification's `LobbyVersion` is the lobby's version after the change that it reports.

/// Another player joined.
struct LobbyMemberJoinedNotification {
    Engine::LobbyId LobbyId;
    Version LobbyVersion;
    std::int32_t LobbyMembersCount = 0;
    PlayerId MemberId;
    BundleSnapshot MemberData;
};

/// A member left or was kicked. The count is of those who remain.
struct LobbyMemberLeaveNotification {
    Engine::LobbyId LobbyId;
    Version LobbyVersion;
    std::int32_t LobbyMembersCount = 0;
    bool LobbyClosed = false;
    PlayerId MemberId;
};

/// Carries the whole lobby data after the change.
struct LobbyDataChangedNotification {
    Engine::LobbyId LobbyId;
    Version LobbyVersion;
    BundleSnapshot LobbyData;
};

/// Carries the member's whole data after the change.
struct LobbyMemberDataChangedNotification {
    Engine::LobbyId LobbyId;
    Version LobbyVersion;
    PlayerId MemberId;
    BundleSnapshot MemberData;
};

/// The owner left, and another member took over.
struct LobbyOwnerChangedNotification {
    Engine::LobbyId LobbyId;
    Version LobbyVersion;
    std::int32_t LobbyMembersCount = 0;
    PlayerId OwnerId;
};

/// Goes to the invited player only. `MemberId` is who invites.
struct LobbyInvitePlayerNotification {
    Engine::LobbyId LobbyId;
    PlayerId MemberId;
    BundleSnapshot LobbyData;
    DateTime CreatedAt;
};

/// Goes to the inviting player. `PlayerId` is who rejected.
struct LobbyInviteRejectedNotification {
    Engine::LobbyId LobbyId;
    Engine::PlayerId PlayerId;
};

/// Everything that a server pushes.
using Notification =
    std::variant<LobbyMemberJoinedNotification, LobbyMemberLeaveNotification, LobbyDataChangedNotification,
                 LobbyMemberDataChangedNotification, LobbyOwnerChangedNotification, LobbyInvitePlayerNotification,
                 LobbyInviteRejectedNotification>;

} // namespace Qel::Meta::Engine
