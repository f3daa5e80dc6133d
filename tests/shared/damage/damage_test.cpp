/*
 * Damage reaches a victim here along several paths: directly through DamageUtils, through hits
 * reported by a client and validated by the server, after a delay, or as ticks of an effect. The
 * fixture supplies a player's gun, an enemy victim with 1000 health and a client entity that plays
 * the upload. Deal and Report drive the first two paths, while the later tests build their own
 * systems and run them by hand after Advance. Results are read from the victim's health, damage
 * events and effect components.
 */
#include <gtest/gtest.h>

#include "meta_model/support/shipped_config.h"
#include "shared/bots/ai_components.h"
#include "shared/combat/damage_utils.h"
#include "shared/damage/deferred_damage_system.h"
#include "shared/damage/dot_effects.h"
#include "shared/damage/effect_states.h"
#include "shared/damage/hit_report_systems.h"
#include "shared/netcode/replication_components.h"
#include "shared/players/lifecycle_components.h"
#include "shared/players/meta_components.h"
#include "shared/services/time_systems.h"
#include "shared/support/combat_world.h"
#include "shared/targeting/shooting_manager.h"

namespace Qel::Lumo::Shared {
namespace {

struct DamageTest : testing::Test, Testing::CombatWorld {
    // The result includes what shields absorb and is capped by what can be lost: 5000 dealt to an
    // unshielded victim with 1000 health returns 1000.
    std::uint32_t Deal(std::uint32_t amount, DamageKind kind = DamageKind::Kinetic) {
        return DamageUtils::DoDamage(contexts, {Player, IdOf(gun), IdOf(victim), kind, false, 1, amount, {}});
    }

    // The shield is an entity of its own, tied to the victim by the absorber component, with
    // health of its own.
    void AddShield(int priority, std::uint32_t health, bool isActive = true) {
        ServerEntity& shield = AddOwned(Enemy);
        shield.AddDamageAbsorber({IdOf(victim), priority});
        shield.AddHealth({health});
        shield.isActive(isActive);
    }

    /// Uploads a report and returns what the victim lost by it.
    std::uint32_t Report(const ClientHitKey& key, int count, int damage) {
        // Each report carries a higher time than the one before it.
        upload.ReplaceTime({++uploads});
        upload.ReplaceHitsAccumulator({{{key, {count, damage}}}});
        // The target named in the key must exist on the server, since the result is dereferenced
        // unchecked.
        const ServerEntity& target = *server.FindEntity(key.TargetId);
        const std::uint32_t before = target.health().value;
        validation.Execute();
        return before - target.health().value;
    }

    DamageTest() {
        // The shared replication id ties the upload to the player's server actor. Both were
        // prepared by the base class and member initializers, which run before this body.
        server.FindActor(Player)->AddReplicationId({7});
        upload.AddReplicationId({7});
        // With this value set, validation charges 25 a hit whatever damage the client reports.
        gun.AddSrvOverwriteDamage({25});
    }

    ServerEntity& gun = AddWeapon(AddRobot(Player));
    ServerEntity& victim = AddRobot(Enemy);
    ClientEntity& upload = client.CreateEntity();
    std::uint32_t uploads = 0;
    // One instance serves all the reports of a test, so it can recognize keys it has already
    // counted.
    ServerQuorumLessHitDamageSystem validation{contexts};
};

// The shields are added out of order, yet the energy shield takes 30 first, the passive shield 50
// next, and the body the remaining 20. The inactive 500 is passed over. Each portion raises its
// own event, whose health is that of whatever took the portion.
TEST_F(DamageTest, ShieldsTakeTheirShareByPriority) {
    AddShield(DamageAbsorbersPriority::PassiveShield, 50);
    AddShield(DamageAbsorbersPriority::ExtraHealth, 500, false);
    AddShield(DamageAbsorbersPriority::EnergyShield, 30);

    EXPECT_EQ(Deal(100), 100U);

    std::vector<std::pair<int, int>> portions;
    for (const EventsEntity& event : contexts.events().GetEntities()) {
        EXPECT_EQ(event.damageDoneEvent().victimId, IdOf(victim));
        portions.emplace_back(event.damageDoneEvent().damageAmount, event.damageDoneEvent().healthBefore);
    }
    EXPECT_EQ(portions, (std::vector<std::pair<int, int>>{{30, 30}, {50, 50}, {20, 1000}}));
    EXPECT_EQ(victim.health().value, 980U);
}

TEST_F(DamageTest, OnlyTheStrongestFactorsCountAndHalvesRoundToEven) {
    for (const float factor : {0.25F, 0.8F, 1.5F, 2.0F}) {
        server.CreateEntity().AddDamageFactorOf({IdOf(victim), factor});
    }
    EXPECT_EQ(Deal(5), 2U);
    EXPECT_EQ(Deal(7), 4U);
    EXPECT_EQ(Deal(1), 0U);
}

TEST_F(DamageTest, KillsOnlyInBattleAndOnlyWhatCanDie) {
    server.gameEntity()->ReplaceGameState({GameStates::WarmUp});
    EXPECT_EQ(Deal(5000), 0U);
    server.gameEntity()->ReplaceGameState({GameStates::Battle});
    victim.isInvulnerable(true);
    EXPECT_EQ(Deal(5000), 0U);
    victim.isInvulnerable(false);
    victim.isImmortal(true);
    // An immortal victim still loses health and the loss is reported, but it is not marked dead.
    EXPECT_EQ(Deal(5000), 1000U);
    EXPECT_FALSE(victim.hasDead());

    victim.isImmortal(false);
    // With immortality lifted, a single point kills. Death is recorded without marking the entity
    // for destruction.
    Deal(1);
    EXPECT_EQ(victim.dead().killerId, Player);
    EXPECT_FALSE(victim.hasDestroy());
}

TEST_F(DamageTest, AReportedHitCountsOnceAndByTheServersNumbers) {
    // The first number is the frame of the shot, which the server later stores as the last one
    // seen from this shooter.
    const ClientHitKey key{4, 50'001, IdOf(gun), IdOf(victim)};
    // Three hits at the server's 25 make 75, and the reported 999 is ignored. Sending the same key
    // again adds nothing.
    EXPECT_EQ(Report(key, 3, 999), 75U);
    EXPECT_EQ(Report(key, 3, 999), 0U);
    EXPECT_EQ(Report(key, 3, 999), 0U);
    EXPECT_EQ(server.FindActor(Player)->shooterBeholderLastSeenFrame().value, 4U);
}

TEST_F(DamageTest, ALongMatchKeepsOnlyTheHitsThatCanComeBack) {
    // Each upload holds the hits of the last three, as a client's report does until the server's word comes back.
    for (std::uint32_t frame = 1; frame <= 5000; ++frame) {
        OrderedMap<ClientHitKey, HitsAccumulatorComponent::HitsHolder> held;
        // The second condition keeps the frame number from dropping below 1 in the first uploads:
        // at frame 2, only frames 2 and 1 are held.
        for (std::uint32_t back = 0; back < 3 && back < frame; ++back) {
            // The second number is 2f and 2f + 1 for frame f, so no two hits of the match share a
            // key.
            held[{frame - back, 2 * (frame - back), IdOf(gun), IdOf(victim)}] = {1, 1};
            held[{frame - back, 2 * (frame - back) + 1, IdOf(gun), IdOf(victim)}] = {1, 1};
        }
        // Each upload costs 50 health, so without a refill the victim would be dead after 20
        // uploads.
        victim.ReplaceHealth({1000});
        upload.ReplaceTime({++uploads});
        upload.ReplaceHitsAccumulator({std::move(held)});
        validation.Execute();
        ASSERT_EQ(victim.health().value, 950U) << "upload " << frame << " must count its two new hits only";
        // The loop produces 10,000 distinct keys, so the bound holds only if old ones are
        // forgotten along the way.
        ASSERT_LE(validation.KeptHitKeys(Player), 30U) << "upload " << frame;
    }
}

TEST_F(DamageTest, RefusesHitsThatTheReporterMayNotMake) {
    ServerEntity& botGun = AddWeapon(AddRobot(Ally));
    EXPECT_EQ(Report({1, 1, IdOf(botGun), IdOf(victim)}, 1, 10), 0U);
    // Once the bot's brain names the player, its gun counts as the player's to report. It has no
    // overwriting damage, so the reported 10 is used. The frame in the key also changes, which
    // keeps this from being a repeat.
    botGun.AddAiBrain({Player});
    EXPECT_EQ(Report({2, 1, IdOf(botGun), IdOf(victim)}, 1, 10), 10U);

    ServerEntity& teammate = AddRobot(Ally);
    EXPECT_EQ(Report({3, 1, IdOf(gun), IdOf(teammate)}, 1, 0), 0U);
    teammate.isCanBeAttackedByAlly(true);
    EXPECT_EQ(Report({4, 1, IdOf(gun), IdOf(teammate)}, 1, 0), 25U);
}

TEST_F(DamageTest, NegativeReportsDealNothingAndHugeOnesDoNotWrap) {
    // This weapon has no server damage, so the reported -1 is what validation has to work with.
    ServerEntity& unrated = AddWeapon(AddRobot(Player));
    EXPECT_EQ(Report({1, 1, IdOf(gun), IdOf(victim)}, -1, 10), 0U);
    EXPECT_EQ(Report({2, 1, IdOf(unrated), IdOf(victim)}, 1, -1), 0U);
    gun.ReplaceSrvOverwriteDamage({4});
    // 4 times 2^30 is 2^32, which would wrap to 0 in 32 bits. The victim must lose its full 1000
    // instead.
    EXPECT_EQ(Report({3, 1, IdOf(gun), IdOf(victim)}, 1 << 30, 0), 1000U);
}

TEST_F(DamageTest, HitsFoldIntoAReportThatEmptiesWhenSeenOrOld) {
    HitProcessAndDestroyClientSystem process(contexts);
    ClientRemoveObsoleteHitsSystem retire(contexts, time, 0.25F);
    const ClientEntity& actor = *client.FindActor(Player);
    const auto hit = [&](Maybe<RukEntityId> target) {
        client.CreateEntity().AddHit({.serverShootFrame = 9, .sourceId = IdOf(gun), .targetId = target, .damage = 10});
        process.Execute();
    };
    // Two hits of the same shot and target fold into one entry with count 2 and damage 20. A hit
    // without a target leaves no entry, and the reset makes the last hit start a second one.
    hit(IdOf(victim));
    hit(IdOf(victim));
    hit({});
    ShootingManager::ResetShotFrame(contexts, Player);
    hit(IdOf(victim));
    ASSERT_EQ(actor.hitsAccumulator().hits.size(), 2U);
    EXPECT_EQ(actor.hitsAccumulator().hits.begin()->second, (HitsAccumulatorComponent::HitsHolder{2, 20}));

    server.FindActor(Player)->AddShooterBeholderLastSeenFrame({0});
    Advance(0.2F);
    retire.Execute();
    EXPECT_EQ(actor.hitsAccumulator().hits.size(), 1U);
    // No Advance comes between the two runs. Another 0.2 s brings the age to 0.4 s, past the limit
    // of 0.25, and the emptied component is removed as well.
    retire.Execute();
    EXPECT_FALSE(actor.hasHitsAccumulator());
}

TEST_F(DamageTest, DeferredDamageWaitsAndNeedsItsDealer) {
    ServerDeferredDamageSystem system(contexts, time);
    server.CreateEntity().AddDeferredDamage({Player, IdOf(gun), IdOf(victim), DamageKind::Kinetic, true, 1, 40, 0.5F});
    server.CreateEntity().AddDeferredDamage(
        {Player, RukEntityId(999), IdOf(victim), DamageKind::Kinetic, true, 1, 7, 0.5F});
    // Each Execute counts the same 0.2 s step again, so the delay of 0.5 s runs out on the third,
    // at 0.6 s. The second entry names a source that does not exist, and its 7 is never dealt.
    Advance(0.2F);
    for (const std::uint32_t health : {1000U, 1000U, 960U}) {
        system.Execute();
        EXPECT_EQ(victim.health().value, health);
    }
}

TEST_F(DamageTest, ASecondHitRenewsADamageOverTimeInsteadOfAddingOne) {
    ClientEntity& description = client.CreateEntity();
    description.AddMetaPartOf({"vezavid_chaingun"});
    description.AddDotEffectSettings({{DamageKind::Poison, 5, 1, 3.5F}});
    description.AddDotEffectOnDamageTriggerDescription({static_cast<std::uint32_t>(DamageKind::Kinetic)});
    Systems frame;
    frame.Add<ServerCleanupTicksSystem>(contexts);
    frame.Add<ServerTickTimeSystem>(contexts, time);
    frame.Add<ServerCreateDotEffectSourcesSystem>(contexts, *Qel::Testing::ShippedConfig(), ids);
    frame.Add<ServerDotEffectDoDamageSystem>(contexts);
    frame.Add<ServerDotEffectOnDamageTriggerSystem>(contexts);
    frame.Add<ServerDotEffectStateSystem>(contexts);
    gun.ReplaceEntityIdentity({IdOf(gun)});
    const auto& effects = server.GetGroup(ServerMatcher::DotEffect);

    Deal(100);
    frame.Execute();
    ASSERT_EQ(effects.Count(), 1);
    // The remaining time is shortened by hand so that a renewal, which would set it back to 3.5,
    // can be told from no change.
    effects.First()->destroy().delay = 1;
    Advance(2);
    frame.Execute();
    // The hit took 100, and two ticks of 5 over 2 s took another 10.
    EXPECT_EQ(victim.health().value, 890U);
    EXPECT_EQ(effects.First()->destroy().delay, 1) << "its own poison must not renew it";

    Advance(0.1F);
    Deal(100);
    frame.Execute();
    ASSERT_EQ(effects.Count(), 1);
    // Only a kinetic hit triggers this effect, so the new shot restores the full time on the
    // existing effect and the count stays at 1.
    EXPECT_EQ(effects.First()->destroy().delay, 3.5F);
    EXPECT_EQ(server.GetEntitiesWithEffectState(IdOf(victim)).First()->effectState().damageKind, DamageKind::Poison);
}

TEST_F(DamageTest, AnEffectStateShowsTheLongestDurationAndTheTimeThatIsLeft) {
    Systems frame;
    frame.Add<ServerDotEffectStateSystem>(contexts);
    ServerEntity& effect = server.CreateEntity();
    effect.AddDotEffect({IdOf(gun), IdOf(victim), {DamageKind::Poison, 5, 1, 2}});
    effect.AddDestroy({1.5F});
    frame.Execute();
    ServerEntity& state = *server.GetEntitiesWithEffectState(IdOf(victim)).First();
    EXPECT_EQ(state.effectState().duration, 2);
    // A new state starts with the full duration of 2, although the effect itself has 1.5 s left.
    EXPECT_EQ(state.effectState().timeToDestroy, 2);

    // With the state's own time down to 0.5, the next run takes the 1.5 s the effect has left.
    // Raising the effect's duration to 4 then changes the shown duration but not the time left.
    state.destroy().delay = 0.5F;
    frame.Execute();
    EXPECT_EQ(state.effectState().timeToDestroy, 1.5F);
    effect.ReplaceDotEffect({IdOf(gun), IdOf(victim), {DamageKind::Poison, 5, 1, 4}});
    frame.Execute();
    EXPECT_EQ(state.effectState().duration, 4);
    EXPECT_EQ(state.effectState().timeToDestroy, 1.5F);
}

} // namespace
} // namespace Qel::Lumo::Shared
