#pragma once

#include "shared/netcode/network_message.h"

// What clients and the room tell each other during a battle, besides its state. All of it is sent reliably.

namespace Qel::Lumo::Shared {

/// Lets the client choose who spawns and where.
struct BotSpawnExtension {
    std::uint32_t ActorId = 0;
    Platform::Vector3 SpawnPosition;
    Platform::Vector3 SpawnDirection;

    void Transfer(auto& io) { io(ActorId, SpawnPosition, SpawnDirection); }
};

/// Asks to drop the robot of a drop-team slot.
struct SpawnRequest {
    static constexpr std::string_view MessageName = "SpawnRequest";

    std::uint32_t SlotNumber = 0;
    std::uint32_t PointNumber = 0; // ignored when there is an extension
    Maybe<BotSpawnExtension> BotExtension;

    void Transfer(auto& io) { io(SlotNumber, PointNumber, BotExtension); }
};

struct SpawnDamageZoneRequest {
    std::uint32_t ZoneParentId = 0;    // the weapon
    std::uint8_t ZoneMetaLinkType = 0; // 0 weapon, 1 projectile
    std::string ZoneMetaLinkName;
    Platform::Vector3 SpawnPosition;

    void Transfer(auto& io) { io(ZoneParentId, ZoneMetaLinkType, ZoneMetaLinkName, SpawnPosition); }
};

/// Damage zones that clients have made. The room relays them to everyone.
struct SpawnDamageZoneRPC {
    static constexpr std::string_view MessageName = "SpawnDamageZoneRPC";

    std::vector<SpawnDamageZoneRequest> SpawnRequests;

    void Transfer(auto& io) { io(SpawnRequests); }
};

/// Ends a jump early.
struct StopJumpAbilityRPC {
    static constexpr std::string_view MessageName = "StopJumpAbilityRPC";

    std::uint32_t EntityId = 0; // the ability
    std::uint32_t ActivationNumber = 0;

    void Transfer(auto& io) { io(EntityId, ActivationNumber); }
};

/// Ends a transport mode early.
struct StopTransportModeAbilityRPC {
    static constexpr std::string_view MessageName = "StopTransportModeAbilityRPC";

    std::uint32_t EntityId = 0; // the ability
    std::uint32_t ActivationNumber = 0;

    void Transfer(auto& io) { io(EntityId, ActivationNumber); }
};

/// From a bot script, for an entity that the sender controls.
struct SetInvisibleCommand {
    static constexpr std::string_view MessageName = "SetInvisibleCommand";

    bool IsInvisible = false;
    std::uint32_t EntityId = 0;

    void Transfer(auto& io) { io(IsInvisible, EntityId); }
};

/// From a bot script, for an entity that the sender controls.
struct SetInvulnerableCommand {
    static constexpr std::string_view MessageName = "SetInvulnerableCommand";

    bool IsInvulnerable = false;
    std::uint32_t EntityId = 0;

    void Transfer(auto& io) { io(IsInvulnerable, EntityId); }
};

/// Switches a death zone on or off.
struct SetDeathZoneStateRpc {
    static constexpr std::string_view MessageName = "SetDeathZoneStateRpc";

    std::string ZoneId;
    bool IsActive = false;

    void Transfer(auto& io) { io(ZoneId, IsActive); }
};

/// Switches the animator of a map object or, when there is no `ObjectId`, of an entity.
struct AnimatableObjectCommand {
    static constexpr std::string_view MessageName = "AnimatableObjectCommand";

    std::int32_t State = 0; // hash of the state's name
    Maybe<std::string> ObjectId;
    Maybe<std::uint32_t> EntityId;

    void Transfer(auto& io) { io(State, ObjectId, EntityId); }
};

/// Tells everyone which team was paid for damaging the boss.
struct BossDamageRewardRPC {
    static constexpr std::string_view MessageName = "BossDamageRewardRPC";

    std::int32_t TeamId = 0;

    void Transfer(auto& io) { io(TeamId); }
};

/// Tells everyone that the boss is dead.
struct BossDefeatedRPC {
    static constexpr std::string_view MessageName = "BossDefeatedRPC";

    Maybe<std::int32_t> KillerId; // an actor

    void Transfer(auto& io) { io(KillerId); }
};

struct NetHit {
    std::uint32_t ClientFrame = 0;
    std::uint32_t ServerFrame = 0;
    std::uint32_t Source = 0;
    std::uint32_t Target = 0;
    std::uint32_t Count = 0;

    void Transfer(auto& io) { io(ClientFrame, ServerFrame, Source, Target, Count); }
};

struct NetHits {
    std::vector<NetHit> Hits;

    void Transfer(auto& io) { io(Hits); }
};

} // namespace Qel::Lumo::Shared
