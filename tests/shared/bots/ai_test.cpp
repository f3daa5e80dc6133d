/*
 * Runs the bots' client systems on a flat field with no server behind them. Server entities made
 * by hand play the replicated state, and each robot is the client twin of one of them. Behaviours
 * are either shipped ones or small trees written to a content sandbox, and tests read what they
 * did from the tree's variables, the robot's input or its position. Time is driven by Run alone,
 * which also moves the robots by their input, as no motion system is installed. A behaviour gets
 * its controller after frames have run, so its variables can't be read before that.
 */
#include <gtest/gtest.h>

#include "base/clock.h"
#include "base/random.h"
#include "ecs_world/client_context.h"
#include "ecs_world/contexts.h"
#include "ecs_world/meta_context.h"
#include "ecs_world/server_context.h"
#include "meta_model/config/lumo_game_config.h"
#include "meta_model/support/shipped_config.h"
#include "platform/assets/assets.h"
#include "platform/behaviour/behaviour_tree.h"
#include "platform/content/platform_content.h"
#include "platform/navigation/navigation.h"
#include "platform/physics/colliders.h"
#include "platform/scene/scene_world.h"
#include "platform/support/content_sandbox.h"
#include "shared/bots/ai_client_systems.h"
#include "shared/bots/ai_components.h"
#include "shared/bots/ai_network_sync.h"
#include "shared/bots/ai_task.h"
#include "shared/bots/target_resolvers.h"
#include "shared/damage/agro_components.h"
#include "shared/damage/health_components.h"
#include "shared/entities/twins.h"
#include "shared/input/input_components.h"
#include "shared/input/input_utils.h"
#include "shared/netcode/connection_quality.h"
#include "shared/netcode/replication_components.h"
#include "shared/physics/movement_components.h"
#include "shared/physics/transform_components.h"
#include "shared/players/meta_components.h"
#include "shared/players/player_components.h"
#include "shared/rules/beacon_components.h"
#include "shared/services/time_components.h"
#include "shared/services/time_service.h"
#include "shared/simulation/client_game_builder.h"
#include "shared/simulation/shared_content.h"
#include "shared/targeting/visibility.h"
#include "shared/views/view_components.h"
#include "shared/views/view_controller.h"
#include "shared/weapons/aim_components.h"
#include "support/log_guard.h"

namespace Qel::Lumo::Shared {
namespace {

constexpr float FrameSeconds = 1.0F / 60;
// The actor this client plays. A bot whose brain carries this id is thought for here; another id
// leaves it to another client.
const RukActorId Local(1);

/// A robot that is one point.
struct Figure final : ViewControllerBase, IVisibilityMemberView {
    // A single pivot at the object itself, so being seen does not depend on a model's shape.
    const std::vector<VisibilityPivot>& Pivots() const override { return pivots; }
    Vector3 Center() const override { return Object().Position(); }

    std::vector<VisibilityPivot> pivots;
};

/// A client with the bots' systems, on a flat field. Robots go where their input says, at 10 m/s.
class AiTest : public testing::Test, IAiBehaviourFactory, IGameConnectionQualityService {
protected:
    AiTest() {
        // Fixes the random choices, so a bot takes the same path in each run.
        Random::Reseed(1);
        ContentTypes types = PlatformContent();
        AddSharedContent(types);
        Assets::Install(world, content.Folder(), std::move(types));
        SceneObject& field = world.Create("Field");
        field.Add<NavigationSurface>();
        SceneObject& ground = field.AddChild("Ground");
        // The box is 1 m thick and sits half a metre down, so its top lies at height 0, where the
        // robots stand. It reaches 60 m to each side.
        ground.SetLocalPose({.position = {0, -0.5F, 0}, .scale = {120, 1, 120}});
        ground.Add<BoxCollider>();

        client.SetLocalPlayer({Local});
        client.SetSystemTime({.Delta = FrameSeconds});
        // The fixture itself serves as the connection quality service here and as the behaviour
        // factory below, which lets a test cut the connection and create behaviours from the
        // sandbox.
        frame.Add<AiClientAddSightSystem>(contexts);
        frame.Add<AiClientUpdateSystem>(contexts, time, static_cast<IGameConnectionQualityService&>(*this));
        frame.Add<AiClientUpdateSightSystem>(contexts, time);
        ClientGameBuilder builder;
        AiClientGameModule::Init(contexts, builder, *this);
        // Of what the module registers, the spawn systems are taken over, behind the three systems
        // added above.
        for (const auto& system : builder.spawn) {
            frame.Add(system);
        }
    }

    // Makes an actor with a team, a replicated robot that it owns, and the client's twin of that
    // robot. The maximum health is always 100, so the health passed in is also a percentage.
    ClientEntity& AddRobot(Team team, Vector3 position, std::uint32_t health = 100) {
        const auto number = static_cast<std::uint32_t>(++lastId);
        ServerEntity& actor = server.CreateEntity();
        actor.AddActor({RukActorId(lastId)});
        actor.AddTeam({team});
        ServerEntity& mirror = server.CreateEntity();
        mirror.AddEntityIdentity({RukEntityId(number)});
        mirror.AddReplicationId({number});
        mirror.AddOwnerId({RukActorId(lastId)});
        mirror.AddHealth({health});
        mirror.AddMaxHealth({100});

        auto& figure = world.Create("Robot").Add<Figure>();
        figure.Object().SetPosition(position);
        figure.pivots = {{figure.Object(), 0}};
        ClientEntity& robot = CreateTwin(mirror, contexts);
        robot.AddCharacter({});
        robot.AddPosition({position});
        robot.AddGrounded({});
        robot.AddInput({});
        robot.AddView({figure});
        robot.AddVisibilityMember({figure});
        robot.AddVisibilityTracker({});
        figure.InitializeView(HierarchyLocator::Empty(), contexts, robot);
        return robot;
    }

    ClientEntity& AddBot(const std::string& behaviour, Vector3 position = {}) {
        ClientEntity& bot = AddRobot(Team::A, position);
        // The brain and the behaviour's name belong to the replicated side, so they are put on the
        // twin's server entity, from which the client's systems pick them up.
        FindTwin(bot, contexts)->AddAiBrain({Local});
        FindTwin(bot, contexts)->AddAiAssignBehaviour({behaviour});
        return bot;
    }

    /// A behaviour whose tree is a sequence of those tasks.
    std::string Tree(const std::string& name, const std::string& tasks) {
        // The variables are declared up front for the tasks to refer to: List and One start empty
        // and Count at zero.
        content.Add(name, "components:\n- AiDefaultController: {}\n- BehaviourTree:\n    manual: true\n"
                          "    variables: {List: , One: , Count: 0.0}\n    root: {type: Sequence, children: [" +
                              tasks + "]}");
        return "Test/" + name;
    }

    // Enters the target in the bot's tracker by hand, under its id and the index of its first
    // pivot. No system here works out visibility, so a bot sees nothing that a test has not
    // entered.
    static void See(const ClientEntity& bot, const ClientEntity& target) {
        bot.visibilityTracker().visibleEntities[IdOf(target)][0] = target.visibilityMember().view->Pivots()[0];
    }

    // A beacon is two entities with one identity: the replicated one knows the owner and the
    // client's has the place. An empty owner makes it neutral.
    void AddBeacon(Vector3 position, Maybe<Team> owner) {
        ServerEntity& mirror = server.CreateEntity();
        mirror.AddEntityIdentity({RukEntityId(++lastId)});
        mirror.AddBeaconState({.owner = owner});
        ClientEntity& shown = client.CreateEntity();
        shown.AddEntityIdentity(mirror.entityIdentity());
        shown.AddPosition({position});
        shown.AddBeaconClientState({});
    }

    static RukEntityId IdOf(const ClientEntity& entity) { return entity.entityIdentity().value; }

    template <class T>
    static T& Variable(const ClientEntity& bot, const std::string& name) {
        // Goes from the controller to its scene object and the tree on it. The cast throws if the
        // controller is no scene component.
        return dynamic_cast<SceneComponent&>(*bot.aiBehaviour().controller)
            .Object()
            .Get<BehaviourTree>()
            .Variables()
            .Get<T>(name);
    }

    void Run(float seconds) {
        for (long frames = std::lround(seconds / FrameSeconds); frames > 0; --frames) {
            // Both clocks and the scene advance before the systems run, so these work with the new
            // time.
            clock.Advance(TimeSpan::FromSeconds(FrameSeconds));
            time.Advance(FrameSeconds);
            world.Tick(FrameSeconds);
            frame.Execute();
            // Moves the robots that have a sight, which are the bots that run here; the others
            // stand still. Input is relative to the sight, so it is turned into the world, laid
            // flat and brought to length 1 before the speed of 10 m/s applies. The view follows
            // the position, or what looks at the scene would see the robot at its old place.
            for (const ClientEntity& bot : client.GetGroup(ClientMatcher::Sight)) {
                const Vector2 move = bot.input().MoveDirection;
                bot.position().value +=
                    Normalized(bot.sight().transform->TransformDirection({move.x, 0, move.y}).WithY(0)) * 10 *
                    FrameSeconds;
                bot.view().Controller->Transform().SetPosition(bot.position().value);
            }
        }
    }

    Testing::LogGuard log;
    ManualClock clock;
    ScopedClock scopedClock{clock};
    Testing::ContentSandbox content;
    SceneWorld world;
    Contexts contexts;
    ClientContext& client = contexts.client();
    ServerContext& server = contexts.server();
    TimeService time;
    Systems frame;
    // Starts above the actor ids 1 and 2 that the tests use for clients, so no robot's actor is
    // mistaken for one of them.
    int lastId = 10;
    bool isConnected = true;

private:
    IAiController& CreateController(const std::string& aiName, ClientEntity& entity) override {
        // The names of sandbox behaviours arrive with "Ai/" in front, which is cut off:
        // "Ai/Test/Idle" becomes "Test/Idle". Shipped names are used whole.
        const std::string path = aiName.starts_with("Ai/Test/") ? aiName.substr(3) : aiName;
        auto& controller = world.Get<Assets>().Instantiate(path).Get<IAiController>();
        // The value "reach" of 30 is what a tree can look up by that key.
        controller.InitializeAi({&contexts, entity, Testing::ShippedConfig().get(), {{"reach", 30.0}}, {}});
        return controller;
    }

    void DestroyController(IAiController&) override {}
    bool IsSimulationConnection() const override { return isConnected; }
    ConnectionQualityType Quality() const override { return ConnectionQualityType::None; }
    Maybe<float> FindMetric(ConnectionQualityMetric) const override { return {}; }
};

TEST_F(AiTest, ABadBehaviourFailsOnceAndHoldsNobodyUp) {
    AddBot("NoSuchBehaviour");
    const ClientEntity& next = AddBot(Tree("Idle", "{type: Idle}"));
    // The first frame passes and the second one throws. The frames after it run without an
    // exception, so the bad name is not tried over and over, and the bot behind it gets its
    // behaviour.
    Run(FrameSeconds);
    EXPECT_THROW(Run(FrameSeconds), Exception);
    Run(0.1F);
    EXPECT_TRUE(next.hasAiBehaviour());
}

TEST_F(AiTest, EveryBotOfThisClientIsTickedInTurnWhileItIsConnected) {
    const std::string counting = Tree("Counting", "{type: Repeater, child: {type: Sequence, children: [{type: "
                                                  "AiAddTime, time: {var: Count}}, {type: AiFire, fire: true}]}}");
    std::vector<ClientEntity*> bots;
    for (int i = 0; i < 9; ++i) {
        bots.push_back(&AddBot(counting));
    }
    // The ninth bot belongs to another client, so its count has to stay at zero here.
    FindTwin(*bots[8], contexts)->ReplaceAiBrain({RukActorId(2)});
    Run(3);
    for (const ClientEntity* bot : bots) {
        // Divided by the frame length, the summed time reads as a number of ticks. Eight bots
        // share the frames, so each is ticked far less often than the 180 frames of 3 s.
        EXPECT_NEAR(Variable<float>(*bot, "Count") / FrameSeconds, bot == bots[8] ? 0 : 27, 3);
    }
    EXPECT_TRUE(bots[0]->input().TriggerPressed);
    // A lost connection has to release the trigger, or the bot would keep firing on its last
    // input.
    isConnected = false;
    Run(0.2F);
    EXPECT_FALSE(bots[0]->input().TriggerPressed);
}

TEST_F(AiTest, AChangeOfBrainFlipsWhoUploadsAndWhoInterpolates) {
    ClientEntity& bot = AddBot(Tree("Idle", "{type: Idle}"));
    AiClientConfigureReplication configure(contexts);
    // The brain goes from this client to another and back, so the second and third rounds each
    // have to undo what the round before set up.
    for (const int brain : {1, 2, 1}) {
        InputUtils::SetInputFire(bot, true);
        FindTwin(bot, contexts)->ReplaceAiBrain({RukActorId(brain)});
        configure.Execute();
        EXPECT_EQ(bot.hasInput(), brain == 1) << "it would go on firing here";
        EXPECT_EQ(bot.hasReplication(), brain == 1);
        EXPECT_EQ(bot.hasClientInterpolation(), brain != 1);
    }
}

TEST_F(AiTest, ListsAreFilteredByTheDropTeamsValuesAndOrdered) {
    const ClientEntity& bot = AddBot(Tree("Lists", R"({type: AiResolveTargets, outTargets: {var: List}},
        {type: AiFilterTargets, inTargets: {var: List}, outTargets: {var: List}, isEnemy: true, range: {condition: Less, value: 50, customKey: reach}},
        {type: AiOrderTargets, inTargets: {var: List}, outTargets: {var: List}, order: [{objective: HpPercent}, {objective: Distance, direction: Desc}]})"));
    AddRobot(Team::A, {5, 0, 0});
    AddRobot(Team::B, {40, 0, 0});
    // The ally at 5 m is dropped by team, and the enemy at 40 m by the reach of 30, which takes
    // the place of the written 50. The rest are ordered by health first, so the one with 10
    // percent leads, and then by falling distance, 20 m before 10 m.
    const std::vector expected{IdOf(AddRobot(Team::B, {8, 0, 0}, 10)), IdOf(AddRobot(Team::B, {20, 0, 0})),
                               IdOf(AddRobot(Team::B, {10, 0, 0}))};
    Run(0.3F);
    EXPECT_TRUE(std::ranges::equal(Variable<std::vector<AiTarget>>(bot, "List"), expected, {}, &AiTarget::targetId));
}

TEST_F(AiTest, ResolversListWhatIsSeenWithinReach) {
    const ClientEntity& bot = AddRobot(Team::A, {});
    ClientEntity& near = AddRobot(Team::B, {10, 0, 0});
    ClientEntity& far = AddRobot(Team::B, {50, 0, 0});
    const ClientEntity& hidden = AddRobot(Team::B, {5, 0, 0});
    See(bot, near);
    See(bot, far);
    // The robot that was never seen has the highest amount, 900, so its absence from the last list
    // shows that being seen is required there too.
    for (const auto& [attacker, amount] : {std::pair(IdOf(far), 300), {IdOf(near), 500}, {IdOf(hidden), 900}}) {
        server.CreateEntity().AddAgro({{IdOf(bot), attacker}, IdOf(bot), amount});
    }
    // The limit is inclusive: the robot at 50 m is listed for a reach of 50 and dropped for 49.
    EXPECT_EQ(ResolveTargets(AiTargetResolver::NearestVisible, contexts, bot, 50), (std::vector{&far, &near}));
    EXPECT_EQ(ResolveTargets(AiTargetResolver::NearestVisible, contexts, bot, 49), std::vector{&near});
    EXPECT_EQ(ResolveTargets(AiTargetResolver::HighestAgro, contexts, bot, 50), (std::vector{&near, &far}));
}

TEST_F(AiTest, AScriptResumesAtItsLastStageOnAnotherClient) {
    // Each stage offers its sync node first. If that succeeds, the selector is done and the stage
    // is skipped; if not, the stage adds one tick to Count and waits. Count therefore tells how
    // many stages really ran.
    const std::string stage = "{type: Selector, children: [{type: AiNetworkSyncNode}, {type: Sequence, children: "
                              "[{type: AiAddTime, time: {var: Count}}, {type: Wait}]}]}";
    const std::string script = Tree("Script", Join(",", std::array{stage, stage, stage}));
    const ClientEntity& here = AddBot(script);
    Run(1.5F);
    // A second instance stands in for the other client's: its nodes must have the same ids.
    ClientEntity& there = AddBot(script);
    // The first bot is in its second stage now. The new one receives that place before its first
    // tick, so it skips the first stage and runs two, while the first bot runs all three.
    there.AddAiNetworkSync({here.aiNetworkSync().lastSyncNodeId, 2});
    Run(4);
    EXPECT_NEAR(Variable<float>(here, "Count") / FrameSeconds, 3, 0.1);
    EXPECT_NEAR(Variable<float>(there, "Count") / FrameSeconds, 2, 0.1);
}

TEST_F(AiTest, TheDevelopersResetTakesTheBossThroughAHandOverOnThisClient) {
    const std::string stage = "{type: Selector, children: [{type: AiNetworkSyncNode}, {type: Sequence, children: "
                              "[{type: AiAddTime, time: {var: Count}}, {type: Wait}]}]}";
    const ClientEntity& boss = AddBot(Tree("NewBossAi", Join(",", std::array{stage, stage, stage})));
    auto& reset = world.Create("Reset").Add<AiNetworkSyncTest>();
    Run(1.5F); // in the second stage
    // The boss's spawn leaves its brain the name of its template, which a bot's loses.
    dynamic_cast<SceneComponent&>(*boss.aiBehaviour().controller).Object().SetName("NewBossAi(Clone)");

    // Before the contexts are embedded the reset has nothing to work on and must leave the agent
    // alone. Afterwards it enters another agent, so the boss looks like one taken over from a
    // different client.
    reset.ResetAi();
    EXPECT_EQ(boss.aiNetworkSync().lastControllingAgent, Local.Value()) << "not embedded yet";
    reset.Embed(contexts);
    reset.ResetAi();
    EXPECT_EQ(boss.aiNetworkSync().lastControllingAgent, AiNetworkSyncTest::OtherAgent);

    // The first stage is passed over; the second, where the boss was, runs again, and then the third.
    Run(4);
    // Two stages had run before the reset, and two more follow it, which makes four.
    EXPECT_NEAR(Variable<float>(boss, "Count") / FrameSeconds, 4, 0.1);
    EXPECT_EQ(boss.aiNetworkSync().lastControllingAgent, Local.Value());
}

TEST_F(AiTest, ShippedBotsPassEachOtherToTakeABeaconAndShootWhatTheySee) {
    AddBeacon({-40, 0, 0}, Team::A);
    AddBeacon({40, 0, 0}, Team::B);
    const ClientEntity& bot = AddBot("AiDefaultController", {-40, 0, 0});
    // The ally stands right on the line between the beacons, so the bot has to get round it.
    AddRobot(Team::A, {-30, 0, 0});
    const ClientEntity& enemy = AddRobot(Team::B, {40, 0, 40});
    // The way is about 80 m, some 8 s at full speed. The enemy is out there too, but it hasn't
    // been entered as seen, so the trigger stays up until it is.
    Run(40);
    EXPECT_LT(Distance(bot.position().value, Vector3{40, 0, 0}), 10);
    EXPECT_FALSE(bot.input().TriggerPressed);

    See(bot, enemy);
    Run(0.5F);
    EXPECT_TRUE(bot.input().TriggerPressed);
    EXPECT_EQ(bot.aimTarget().id, IdOf(enemy));
}

TEST_F(AiTest, TheHunterLeavesTheBeaconsForAHuman) {
    // The neutral beacon is about 14 m from the hunter and the human about 85 m, so a bot that
    // went for beacons would end up far from the human.
    AddBeacon({-50, 0, -50}, {});
    const ClientEntity& hunter = AddBot("AiPlayerHunter", {-40, 0, -40});
    const ClientEntity& human = AddRobot(Team::B, {20, 0, 20});
    Run(15);
    EXPECT_LT(Distance(hunter.position().value, human.position().value), 40);
}

TEST_F(AiTest, TheWanderingBotWalksTrueWhileItsSightTurnsToATarget) {
    MetaEntity& beacon = contexts.meta().CreateEntity();
    beacon.AddBeacon({1});
    beacon.AddPosition({{40, 0, 0}});
    // Without an offset the waypoint is the beacon itself. The target lies behind and to the side,
    // so the sight turns away from the path, and the input must be turned against it for the bot
    // to cover its 40 m in the 6 s.
    const ClientEntity& bot =
        AddBot(content.Add("Wanderer", "components: [{AiBotController: {waypointOffsetRadius: 0}}]"));
    See(bot, AddRobot(Team::B, {-20, 0, 30}));
    Run(6);
    EXPECT_LT(Distance(bot.position().value, beacon.position().value), 4);
    EXPECT_TRUE(bot.input().TriggerPressed);
}

} // namespace
} // namespace Qel::Lumo::Shared
