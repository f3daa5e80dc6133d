#pragma once

#include "meta_engine/model/keys.h"
#include "meta_model/namespaces.h"

/// How a squad gets ready and starts, through its lobby.
namespace Qel::Lumo::Shared::SquadMemberDataKey {

// In the lobby's data, written by the owner: when on the server's clock, for which battle, and whether still so.
inline const Engine::BundleKey SquadReadyToBattleTime{"S_RDT"};
inline const Engine::BundleKey SquadReadyToBattleNumber{"S_RDN"};
inline const Engine::BundleKey SquadReadyToBattleStatus{"S_RDS"};

// In each member's own data: its flag, and the battle that it is meant for.
inline const Engine::BundleKey MemberReadyToBattleStatus{"M_RDS"};
inline const Engine::BundleKey MemberReadyToBattleNumber{"M_RDN"};

} // namespace Qel::Lumo::Shared::SquadMemberDataKey
