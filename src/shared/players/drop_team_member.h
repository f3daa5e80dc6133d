#pragma once

#include <string>
#include <vector>

#include "ecs_world/fwd.h"
#include "meta_model/items/slot_number.h"
#include "platform/assets/asset_fields.h"
#include "platform/scene/scene_component.h"
#include "shared/foundation/faction_type.h"
#include "shared/namespaces.h"

namespace Qel::Lumo::Shared {

struct DropTeamMemberComponent;

/// One slot of a drop team, as its entity shows it.
class DropTeamEntity {
public:
    explicit DropTeamEntity(ServerEntity& entity);

    ServerEntity& Entity() const { return *_entity; }
    Model::SlotNumber Slot() const;
    const DropTeamMemberComponent& Member() const;

private:
    Ref<ServerEntity> _entity;
};

/// The local player's slots, in the order of their numbers.
struct PlayerDropTeam {
    std::vector<DropTeamEntity> Entities;
};

/// A robot and its weapons, by their blueprint ids.
struct DropTeamMemberData {
    std::string ConfigurationName;
    std::string CharacterId;
    int CharacterLevel = 1;
    std::vector<std::string> WeaponsId; ///< by slot; empty for an empty one
};

/// The build of a bot that a map, a tutorial or a preset places. It names templates, whose names are their ids.
class DropTeamMember final : public SceneComponent {
public:
    void Describe(Fields& fields) override;
    DropTeamMemberData GetData() const;

private:
    std::string _configurationName;
    AssetPath _character;
    int _characterLevel = 1;
    std::vector<AssetPath> _weapons;
};

/// Marks the template of a drop team that bots are not to use.
class DropTeamDisabledForBots final : public SceneComponent {};

/// The faction of a drop team's template.
class FactionTempDescription final : public SceneComponent {
public:
    FactionType faction{};

    void Describe(Fields& fields) override;
};

} // namespace Qel::Lumo::Shared
