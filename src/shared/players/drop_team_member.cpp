/*
 * Wraps a slot's entity for typed reading, and turns the template paths of a placed bot build into
 * the plain ids that GetData returns.
 */
#include "shared/players/drop_team_member.h"

#include "base/fields.h"
#include "ecs_world/server_entity.h"
#include "shared/players/drop_team_components.h"

namespace Qel::Lumo::Shared {
namespace {

// Keeps what follows the last slash, so "bots/heavy" gives "heavy". Without a slash, npos + 1
// wraps to 0 and the whole path is kept; an empty path therefore stays empty and marks an empty
// weapon slot.
std::string NameOf(const AssetPath& asset) {
    return asset.path.substr(asset.path.rfind('/') + 1);
}

} // namespace

DropTeamEntity::DropTeamEntity(ServerEntity& entity) : _entity(entity) {}

Model::SlotNumber DropTeamEntity::Slot() const {
    return Model::SlotNumber::ValueOf(static_cast<int>(_entity->dropTeamSlot().value));
}

const DropTeamMemberComponent& DropTeamEntity::Member() const {
    return _entity->dropTeamMember();
}

void DropTeamMember::Describe(Fields& fields) {
    fields("configurationName", _configurationName);
    fields("character", _character);
    fields("characterLevel", _characterLevel);
    fields("weapons", _weapons);
}

DropTeamMemberData DropTeamMember::GetData() const {
    DropTeamMemberData data{_configurationName, NameOf(_character), _characterLevel, {}};
    std::ranges::transform(_weapons, std::back_inserter(data.WeaponsId), NameOf);
    return data;
}

void FactionTempDescription::Describe(Fields& fields) {
    fields("faction", faction);
}

} // namespace Qel::Lumo::Shared
