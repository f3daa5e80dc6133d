/*
 * Gives bots a picture of the beacons and tasks to narrow it down. Regard combines a beacon's
 * server and client entities into an AiBeacon; AiResolveBeacons fills a shared list with these,
 * and the filter, order and take tasks work on such lists. The entries are snapshots, so owner and
 * distance stay as they were until the list is resolved again. AiCheckBeacon instead regards its
 * one beacon afresh.
 */
#include "shared/bots/ai_list_tasks.h"
#include "shared/netcode/replication_components.h"
#include "shared/physics/transform_components.h"
#include "shared/rules/beacon_components.h"
#include "shared/teams/team_utils.h"

namespace Qel::Lumo::Shared {
namespace {

using ConditionsUtils::IsMatch;

/// None until this client has placed the beacon.
Maybe<AiBeacon> Regard(const ServerEntity* beacon, const ClientEntity& bot, const Contexts& contexts) {
    // A null beacon is accepted, so AiCheckBeacon can pass its lookup straight in. The owner comes
    // from the server entity; position and contest come from the client one.
    const ClientEntity* shown =
        beacon && beacon->hasBeaconState() ? contexts.client().FindEntity(beacon->entityIdentity().value) : nullptr;
    if (!shown || !shown->hasBeaconClientState()) {
        return {};
    }
    const Maybe<Team> owner = beacon->beaconState().owner;
    // A bot without a team is treated as Team::A. For a bot of Team::B, owner B makes an ally and
    // owner A an enemy, while a beacon without an owner is neither.
    const bool isAlly = owner == TeamUtils::GetTeam(bot, contexts).GetOrElse(Team::A);
    return AiBeacon{
        .beaconId = beacon->entityIdentity().value,
        .isAlly = isAlly,
        .isEnemy = owner && !isAlly,
        .position = shown->position().value,
        .distance = Distance(shown->position().value, bot.position().value),
        .isUnderContest = shown->beaconClientState().isUnderContest,
    };
}

/// Demands on the state of a beacon.
struct BeaconCase {
    BoolCase isAlly{};
    BoolCase isEnemy{};
    BoolCase isUnderContest{};

    void Describe(Fields& fields) {
        fields("isAlly", isAlly);
        fields("isEnemy", isEnemy);
        fields("isUnderContest", isUnderContest);
    }

    bool Matches(const AiBeacon& beacon) const {
        return IsMatch(beacon.isAlly, isAlly) && IsMatch(beacon.isEnemy, isEnemy) &&
               IsMatch(beacon.isUnderContest, isUnderContest);
    }
};

class AiResolveBeacons final : public AiEcsActionBase {
    void Describe(Fields& fields) override { fields.Required("outBeacons", _outBeacons); }

    TaskStatus OnEcsActionUpdate() override {
        // The list is shared and outlives this run, so old entries must go first. Finding no
        // beacon leaves it empty and still succeeds.
        _outBeacons.Value().clear();
        for (const ServerEntity& beacon : server().GetGroup(ServerMatcher::BeaconState)) {
            if (const auto seen = Regard(&beacon, Bot(), contexts())) {
                _outBeacons.Value().push_back(*seen);
            }
        }
        return TaskStatus::Success;
    }

    SharedListBeacons _outBeacons;
};

class AiFilterBeacons final : public AiListTask<AiBeacon> {
    void Describe(Fields& fields) override {
        AiListTask::Describe(fields);
        _wanted.Describe(fields);
        fields("inRange", _inRange);
    }

    bool Change(std::vector<AiBeacon>& beacons) override {
        // The range is inclusive: with 50, a beacon at exactly 50 stays.
        std::erase_if(beacons,
                      [&](const AiBeacon& beacon) { return !_wanted.Matches(beacon) || beacon.distance > _inRange; });
        return true;
    }

    BeaconCase _wanted;
    float _inRange = 10000;
};

class AiOrderBeaconsByDistance final : public AiListTask<AiBeacon> {
    void Describe(Fields& fields) override {
        AiListTask::Describe(fields);
        fields("asc", _asc);
    }

    bool Change(std::vector<AiBeacon>& beacons) override {
        // Negating the key reverses the order while beacons at equal distance keep their sequence.
        // Distances 30, 10, 20 become 10, 20, 30, or 30, 20, 10 when descending.
        std::ranges::stable_sort(beacons, {},
                                 [&](const AiBeacon& beacon) { return _asc ? beacon.distance : -beacon.distance; });
        return true;
    }

    bool _asc = true;
};

struct AiTakeBeaconPosition final : AiPositionTask {
    AiTakeBeaconPosition() : AiPositionTask("inBeacon") {}
};

class AiCheckBeacon final : public AiEcsActionBase {
    void Describe(Fields& fields) override {
        fields.Required("inBeacon", _inBeacon);
        _wanted.Describe(fields);
    }

    TaskStatus OnEcsActionUpdate() override {
        // Fails for a beacon that is gone or not yet placed on this client, whatever the demands.
        const auto beacon = Regard(server().FindEntity(_inBeacon.Value()), Bot(), contexts());
        return SuccessIf(beacon && _wanted.Matches(*beacon));
    }

    SharedBeacon _inBeacon;
    BeaconCase _wanted;
};

} // namespace

void AddBeaconTasks(ContentTypes& types) {
    types.Add<AiResolveBeacons>("AiResolveBeacons");
    types.Add<AiFilterBeacons>("AiFilterBeacons");
    types.Add<AiOrderBeaconsByDistance>("AiOrderBeaconsByDistance");
    types.Add<AiTake<AiBeacon>>("AiTakeBeacons");
    types.Add<AiTakeOne<AiBeacon, AiPick::First>>("AiTakeFirstBeacon");
    types.Add<AiTakeOne<AiBeacon, AiPick::Random>>("AiTakeRandomBeacon");
    types.Add<AiTakeBeaconPosition>("AiTakeBeaconPosition");
    types.Add<AiCheckBeacon>("AiCheckBeacon");
}

} // namespace Qel::Lumo::Shared
