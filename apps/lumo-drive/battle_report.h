#pragma once

#include <cstdint>
#include <filesystem>
#include <map>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "base/signal.h"
#include "ecs_world/fwd.h"
#include "platform/math/vector.h"
#include "shared/foundation/identities.h"
#include "shared/foundation/team.h"
#include "shared/namespaces.h"

namespace Qel::inline Base {
class Fields;
}

namespace Qel::Lumo {

/// What one participant did.
struct PlayerReport {
    std::string name;
    std::string team;
    int actor = 0;
    bool bot = false;
    bool local = false;
    bool online = false;
    bool runHere = false; ///< This client moves its robot.
    float distance = 0;   ///< Metres.
    int shots = 0;        ///< Projectiles that flew on this client.
    int hits = 0;         ///< As this client saw them land.
    int damage = 0;
    int kills = 0;
    int deaths = 0;
    int captures = 0;
    int abilitiesUsed = 0;
    int itemsDeployed = 0; ///< Turrets, walls and stations that the room placed for it.

    void Describe(Fields& fields);
};

/// What the robots of one kind did, whoever drove them.
struct RobotReport {
    int spawns = 0;
    int abilitiesUsed = 0; ///< Activations of its own abilities.

    void Describe(Fields& fields);
};

/// What the map did, as the client saw it.
struct MapEventsReport {
    int bossActivations = 0;
    int objectsDestroyed = 0; ///< Such as the relays that reset the beacons.
    int damageZones = 0;      ///< Zones of acid, fuel or fire laid by weapons and abilities.

    void Describe(Fields& fields);
};

/// How a driven battle went.
struct BattleReport {
    bool finished = false;
    std::string winner; ///< Empty when no team has won.
    double simulatedSeconds = 0;
    int errorsLogged = 0;
    int warningsLogged = 0;
    double frameMsMean = 0;
    double frameMsP99 = 0;
    double frameMsMax = 0;
    /// The processor time of the game's thread, which a busy machine's other work does not add to.
    double frameCpuMsMean = 0;
    double frameCpuMsP99 = 0;
    /// The processor time of the room's thread in the same frames, beside the game's, when the room runs in the game.
    double roomCpuMsMean = 0;
    double roomCpuMsP99 = 0;
    double pictureMsMean = 0; ///< 0 when none was measured, like the draw calls.
    int drawCallsMax = 0;
    double pictureThreadMsMean = 0;    ///< Processor time of the game's thread for a picture.
    double pictureProcessorMsMean = 0; ///< Of all threads, the driver's included.
    /// The graphics card's time of a frame, by the driver's timer queries; 0 where none was answered.
    double gpuMsMean = 0;
    /// Of frames that each draw their picture: in a window they do, without one a frame's and a picture's times add.
    double framesPerSecond = 0;
    double peakRssMb = 0;
    /// Of the templates that the battle's views keep loaded: the most at once, and how many at the end.
    int viewTemplatesHeldMax = 0;
    int viewTemplatesHeld = 0;
    // Only online.
    std::int64_t bytesSent = 0;
    std::int64_t bytesReceived = 0;
    int experienceGained = 0; ///< By the results that the meta server holds.
    // As the client last saw them.
    int scoreA = 0; ///< Kills, or the points of the beacons.
    int scoreB = 0;
    int beaconsTaken = 0; ///< Times that a beacon came to a team which did not hold it just before.
    std::vector<PlayerReport> players;
    std::map<std::string, RobotReport> robots; ///< By the robot's id.
    MapEventsReport events;

    void Describe(Fields& fields);
    void Save(const std::filesystem::path& file) const;
};

/// Watches the participants of a battle from its client.
class PlayersRecorder {
public:
    explicit PlayersRecorder(Shared::Contexts& contexts);

    /// After each frame.
    void Record();
    std::vector<PlayerReport> Players() const;
    /// Writes the scores and the beacons' changes of hands.
    void RecordMatchTo(BattleReport& report) const;

private:
    void RecordHit(const Shared::ClientEntity& hit);
    void RecordActor(const Shared::ServerEntity& actor);
    void RecordBeacons();
    void RecordMapEvents();
    void RecordScores();

    Shared::Contexts& _contexts;
    // Found once: a frame only walks them.
    Shared::Group<Shared::ServerEntity>& _abilities;
    Shared::Group<Shared::ServerEntity>& _actorEntities;
    Shared::Group<Shared::ServerEntity>& _robotsSpawned;
    Shared::Group<Shared::ClientEntity>& _robotsDriven;
    Shared::Group<Shared::ServerEntity>& _beacons;
    Shared::Group<Shared::ServerEntity>& _bosses;
    Shared::Group<Shared::ServerEntity>& _deadObjects;
    Shared::Group<Shared::ClientEntity>& _zones;
    std::map<Shared::RukActorId, PlayerReport> _players;
    /// The players among `_players`, with the team that their report names: a map's own shooters, such as its boss,
    /// own shots and hits but are no one.
    std::map<Shared::RukActorId, Shared::Team> _actors;
    // Only looked up, never listed, so their order does not matter.
    std::unordered_map<Shared::RukEntityId, Vector3> _lastPositions;
    std::unordered_map<Shared::RukEntityId, std::uint32_t> _lastActivations;
    std::unordered_map<Shared::RukEntityId, Shared::Team> _lastHolders;
    std::map<std::string, RobotReport> _robots;
    std::unordered_set<Shared::RukEntityId> _seenRobots;
    std::unordered_set<Shared::RukEntityId> _activeBosses;
    std::unordered_set<Shared::RukEntityId> _bossesNow; ///< Kept for the next frame's walk.
    std::unordered_set<Shared::RukEntityId> _destroyedObjects;
    std::unordered_set<int> _damageZones; ///< By the order of their making, of which only the count is told.
    int _bossActivations = 0;
    int _beaconsTaken = 0;
    int _scoreA = 0;
    int _scoreB = 0;
    Subscription _onShot;
    Subscription _onHit;
    Subscription _onItem;
};

} // namespace Qel::Lumo
