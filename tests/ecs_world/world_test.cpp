/*
 * Checks the entity store, from its component tables to what follows its changes: groups,
 * collectors, indices and sparse groups. Every test gets fresh contexts from the fixture and
 * compares what a follower reports with what the entities hold. A health value often serves as a
 * label that tells entities apart in an expected list. The order of steps matters, because a
 * follower sees changes from its creation on, and pseudo-random steps start from fixed seeds so
 * that a failure repeats.
 */
#include <array>
#include <cstdint>
#include <random>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "ecs_world/client_context.h"
#include "ecs_world/collector.h"
#include "ecs_world/contexts.h"
#include "ecs_world/entity_index.h"
#include "ecs_world/input_context.h"
#include "ecs_world/meta_context.h"
#include "ecs_world/server_context.h"
#include "ecs_world/sparse_group.h"
#include "shared/damage/health_components.h"
#include "shared/entities/core_components.h"
#include "support/throws.h"

namespace Qel::Lumo::Shared {
namespace {

using Qel::Testing::ThrownMessage;

struct WorldTest : testing::Test {
    ServerEntity& WithHealth(std::uint32_t health) {
        ServerEntity& entity = server.CreateEntity();
        entity.AddHealth({health});
        return entity;
    }

    static std::vector<std::uint32_t> Healths(const auto& entities) {
        std::vector<std::uint32_t> healths;
        for (const ServerEntity& entity : entities) {
            healths.push_back(entity.health().value);
        }
        return healths;
    }

    using Values = std::vector<std::uint32_t>;

    Contexts contexts;
    ServerContext& server = contexts.server();
};

// Slots travel on the wire, so a change here ends the compatibility with every running server.
TEST_F(WorldTest, HasTheAgreedSlotsAndIndices) {
    // Gives the number of slots, of flags among them and of replicated types, in that order.
    // Adding a replicated flag to a context would therefore raise all three of its numbers by one.
    const auto census = [](const ContextBase& context) {
        const auto types = context.Info().componentTypes;
        return std::tuple(types.size(), std::ranges::count_if(types, &ComponentType::IsFlag),
                          std::ranges::count_if(types, &ComponentType::IsReplicated));
    };
    EXPECT_EQ(census(server), std::tuple(264u, 34, 185));
    EXPECT_EQ(census(contexts.client()), std::tuple(355u, 57, 148));
    EXPECT_EQ(std::get<2>(census(contexts.meta())), 43);

    int indices = 0;
    for (const ContextBase* context : contexts.allContexts()) {
        indices += context->EntityIndexCount();
    }
    EXPECT_EQ(indices, 73);
}

TEST_F(WorldTest, TheCheckSumFoldsTheSchemaOfTheReplicatedComponents) {
    const std::string schema = contexts.GetContextsData();
    EXPECT_TRUE(schema.starts_with("CClientContext{T2:ActorComponent{F:RukActorId:ActorId;}"));
    EXPECT_TRUE(schema.ends_with("}CServiceLocatorContext{}"));
    for (const char* entry :
         {"CDebugContext{}CEventsContext{}CInputContext{}CMetaContext{T0:",
          "T42:SpawnPointComponent{F:Int32:TeamBaseBeaconId;F:UInt32:value;}",
          "T18:InputComponent{F:Boolean:Ability1Pressed;F:Boolean:ai;F:Vector2:MoveDirection;"
          "F:Boolean:NextTargetPressed;F:InputComponent:None;F:Boolean:PreviousTargetPressed;F:Boolean:ReloadPressed;"
          "F:Boolean:SwitchTargetLockModePressed;F:Boolean:TriggerPressed;F:Vector2:ViewDirection;}"}) {
        EXPECT_NE(schema.find(entry), std::string::npos) << entry;
    }
    // A field whose type has no name in the schema would leave nothing between the two colons.
    EXPECT_EQ(schema.find("F::"), std::string::npos)
        << "untyped: " << schema.substr(std::min(schema.find("F::"), schema.size()), 60);
    EXPECT_EQ(FoldCheckSum("abc"), "15250720");
    // A second, untouched set of contexts gives the same sum, so it depends on the schema and not
    // on the entities.
    EXPECT_EQ(Contexts().GetContextsCheckSum(), FoldCheckSum(schema));
}

TEST_F(WorldTest, MisuseOfAnEntityThrowsAndChangesNothing) {
    ServerEntity& entity = WithHealth(5);
    EXPECT_THROW(entity.AddHealth({6}), Exception);
    EXPECT_THROW(entity.maxHealth(), Exception);
    EXPECT_THROW(entity.RemoveMaxHealth(), Exception);
    EXPECT_EQ(entity.health().value, 5u);

    entity.Destroy();
    EXPECT_THROW(entity.Destroy(), Exception);
    EXPECT_THROW(entity.AddHealth({1}), Exception);
}

TEST_F(WorldTest, AServerEntityNotesWhatItHandsOutForWritingAndEveryChangeOfItsComponents) {
    ServerEntity& entity = WithHealth(5);
    // Taking the written slots also clears them, which is why a second call right after the first
    // is empty. The slots come out in ascending order.
    const auto taken = [&] {
        std::vector<int> slots;
        const ComponentMask written = entity.TakeWritten();
        for (int slot = written.NextFrom(0); slot < ComponentMask::Capacity; slot = written.NextFrom(slot + 1)) {
            slots.push_back(slot);
        }
        return slots;
    };
    const int health = ServerComponentsLookup::Health;
    EXPECT_EQ(taken(), std::vector{health});
    EXPECT_TRUE(taken().empty());

    // Reading through a const reference leaves no mark, and neither does looking for an absent
    // component. The sum is 5 + 5, one read by each way of access.
    const ServerEntity& reader = entity;
    EXPECT_EQ(reader.health().value + reader.Get<HealthComponent>().value, 10u);
    EXPECT_EQ(reader.Find<MaxHealthComponent>(), nullptr);
    EXPECT_TRUE(taken().empty());

    // The non-const accessor marks the slot as it hands out the reference, since it cannot know
    // whether the caller will write. A replication that relies on the marks would miss writes made
    // through a const path.
    entity.health().value = 6;
    EXPECT_EQ(taken(), std::vector{health});
    entity.AddMaxHealth({10});
    entity.ReplaceMaxHealth({11});
    // Adding and then replacing marks the same slot, so it is listed once.
    EXPECT_EQ(taken(), std::vector{int{ServerComponentsLookup::MaxHealth}});
    entity.RemoveHealth();
    entity.isInvisible(true);
    // A removal counts as a change too, so health is listed although the entity no longer has it.
    EXPECT_EQ(taken(), (std::vector{health, int{ServerComponentsLookup::Invisible}}));
    EXPECT_EQ(entity.Find<HealthComponent>(), nullptr);
    EXPECT_TRUE(taken().empty());
}

TEST_F(WorldTest, AUniqueComponentHasOneHolder) {
    EXPECT_THROW(server.game(), Exception);
    server.ReplaceGame({.map = "first"});
    // Setting a unique component twice throws and keeps the first value, where `ReplaceGame` would
    // overwrite it.
    const std::string message = ThrownMessage([&] { return &server.SetGame({.map = "second"}); });
    EXPECT_TRUE(message.starts_with("Could not set Game!\n")) << message;
    EXPECT_TRUE(message.ends_with("has a gameEntity before setting it or use context.ReplaceGame().")) << message;
    EXPECT_EQ(server.game().map, "first");
    server.RemoveGame();
    // The entity was made only to hold the component and goes with it. A unique flag works alike
    // below: setting it twice leaves one entity, clearing it leaves none.
    EXPECT_EQ(server.Count(), 0);

    contexts.input().isTutorialFinishRequest(true);
    contexts.input().isTutorialFinishRequest(true);
    EXPECT_EQ(contexts.input().Count(), 1);
    contexts.input().isTutorialFinishRequest(false);
    EXPECT_EQ(contexts.input().Count(), 0);
}

TEST_F(WorldTest, TwoWorldsShareNothingAndAHandleSeesReuse) {
    Contexts other;
    ServerEntity& entity = WithHealth(1);
    entity.AddActor({RukActorId(3)});
    other.server().CreateEntity().AddActor({RukActorId(3)});
    // Both worlds hold an actor with id 3, so a shared index would lose this world's entry here.
    other.Reset();
    EXPECT_EQ(server.FindActor(RukActorId(3)), &entity);
    EXPECT_EQ(other.server().FindActor(RukActorId(3)), nullptr);

    const Handle<ServerEntity> handle(entity);
    entity.Destroy();
    bool reused = false;
    // Entities are made and destroyed until the store gives out the old address again; 5000 tries
    // bound the search. The one that matches is kept alive, so the old reference now names a
    // living entity.
    for (int i = 0; i < 5000 && !reused; ++i) {
        ServerEntity& next = server.CreateEntity();
        reused = &next == &entity;
        if (!reused) {
            next.Destroy();
        }
    }
    ASSERT_TRUE(reused);
    // The reused entity starts without the old health. The handle still points at the same address
    // but knows that its entity is gone, so using it throws rather than reaching the newcomer.
    EXPECT_FALSE(entity.hasHealth());
    EXPECT_FALSE(handle.IsAlive());
    EXPECT_THROW(handle->IsEnabled(), Exception);
}

TEST_F(WorldTest, RecordsOfSlotsFarApartStayPutAndAReusedEntityHoldsNoneOfThem) {
    // The highest slot is as far from health and actor as the table allows, which spreads the
    // entity's records widely.
    const int last = static_cast<int>(server.Info().componentTypes.size()) - 1;
    ServerEntity& entity = WithHealth(5);
    entity.AddActor({RukActorId(3)});
    entity.AddComponent(last);
    const void* lastRecord = entity.GetComponent(last);
    entity.RemoveHealth();
    EXPECT_EQ(entity.actor().ActorId, RukActorId(3));
    // Removing another component must not move this record, or pointers held by callers would
    // dangle.
    EXPECT_EQ(entity.GetComponent(last), lastRecord);
    entity.Destroy();

    for (std::uint32_t health = 0; health < 200; ++health) {
        ServerEntity& next = WithHealth(health);
        // Looked at before the actor is added, so a leftover from the previous user of the entity
        // would show. Each turn files actor id 4 anew, which also needs the last destroy to have
        // released it.
        EXPECT_FALSE(next.hasActor() || next.HasComponent(last));
        next.AddActor({RukActorId(4)});
        EXPECT_EQ(next.health().value, health);
        next.Destroy();
    }
    EXPECT_EQ(server.FindActor(RukActorId(3)), nullptr);
}

TEST_F(WorldTest, AGroupKeepsItsOrderAndCanBeWalkedWhileItChanges) {
    auto& group = server.GetGroup(ServerMatcher::AllOf(ServerMatcher::Health).NoneOf(ServerMatcher::Immortal));
    ServerEntity& first = WithHealth(1);
    ServerEntity& second = WithHealth(2);
    WithHealth(3);
    // Leaving and coming back puts the first entity at the end, while a replace keeps the second
    // in its place: 1, 2, 3 becomes 2, 3, 1 and then 20, 3, 1.
    first.isImmortal(true);
    first.isImmortal(false);
    second.ReplaceHealth({20});
    EXPECT_EQ(Healths(group), (Values{20, 3, 1}));

    Values seen;
    for (ServerEntity& entity : group) {
        seen.push_back(entity.health().value);
        if (&entity == &second) {
            // At this point the walk stands on 20. The entity with 1 goes before its turn and is
            // not visited, the new 4 is not part of this walk, and the current member may destroy
            // itself without stopping the loop. So 20 and 3 are seen, and 3 and 4 remain.
            first.Destroy();
            WithHealth(4);
            entity.Destroy();
        }
    }
    EXPECT_EQ(seen, (Values{20, 3}));
    EXPECT_EQ(Healths(group), (Values{3, 4}));
}

TEST_F(WorldTest, AGroupKeepsTheRecordsOfARequiredSlotThroughItsChanges) {
    auto& group = server.GetGroup(ServerMatcher::AllOf(ServerMatcher::Health).NoneOf(ServerMatcher::Immortal));
    std::vector<ServerEntity*> entities;
    for (std::uint32_t i = 0; i < 3; ++i) {
        entities.push_back(&WithHealth(i));
    }
    // Asked for when three members are already in, so their records must be picked up as well as
    // those of later ones.
    group.KeepRecordsOf(ServerComponentsLookup::Health);
    // A walk gives each member's own record, in the order of the group.
    const auto kept = [&] {
        Values healths;
        for (EntityList::Cursor walk = group.Walk(); !walk.AtEnd(); walk.Advance()) {
            const auto& member = static_cast<const ServerEntity&>(walk.Current());
            // Addresses are compared, not values: the walk must give the component itself and not
            // a copy that could go stale.
            EXPECT_EQ(walk.CurrentRecord(), &member.health());
            healths.push_back(static_cast<const HealthComponent*>(walk.CurrentRecord())->value);
        }
        EXPECT_EQ(healths, Healths(group));
        return healths;
    };
    EXPECT_EQ(kept(), (Values{0, 1, 2}));

    for (std::uint32_t i = 3; i < 40; ++i) { // enough comings and goings for the list to close its gaps
        ServerEntity& entity = WithHealth(i);
        entities.push_back(&entity);
        if (i % 3 == 0) {
            entity.isImmortal(true);
        }
        // Removing a missing component or touching a destroyed entity throws, hence the two tests.
        // At 8, for example, the fifth entity made loses its health if it still has it.
        if (ServerEntity& older = *entities[i / 2]; i % 4 == 0 && older.IsEnabled() && older.hasHealth()) {
            older.RemoveHealth();
        }
        if (ServerEntity& older = *entities[i / 4]; i % 5 == 0 && older.IsEnabled()) {
            older.isImmortal(false);
        }
        // Destroys an entity made five turns before, if it is still alive: at 7, the one at
        // position 2. A destroyed entity's pointer stays in the list, so each use of an older one
        // asks `IsEnabled` first.
        if (i % 7 == 0 && entities[i - 5]->IsEnabled()) {
            entities[i - 5]->Destroy();
        }
        kept();
    }
    // A floor on the count, so that the walk below cannot pass on a nearly empty group.
    const int members = group.Count();
    EXPECT_GE(members, 10);

    Values seen;
    for (EntityList::Cursor walk = group.Walk(); !walk.AtEnd(); walk.Advance()) {
        auto& member = static_cast<ServerEntity&>(walk.Current());
        seen.push_back(member.health().value);
        // Each member leaves the group while the walk stands on it. The walk still has to visit
        // all the others, and its record for the current one turns null at once instead of
        // pointing at a removed component.
        member.RemoveHealth();
        EXPECT_EQ(walk.CurrentRecord(), nullptr) << "a member that left has no record";
    }
    EXPECT_EQ(std::ssize(seen), members);
    EXPECT_TRUE(group.IsEmpty());

    // Asking for the same slot again is allowed. Another slot is refused, as is any slot of a
    // group whose rule lets a member in without it.
    group.KeepRecordsOf(ServerComponentsLookup::Health);
    EXPECT_THROW(group.KeepRecordsOf(ServerComponentsLookup::Immortal), Exception);
    EXPECT_THROW(server.GetGroup(ServerMatcher::AnyOf(ServerMatcher::Health, ServerMatcher::MaxHealth))
                     .KeepRecordsOf(ServerComponentsLookup::Health),
                 Exception)
        << "not every member need hold it";
}

TEST_F(WorldTest, GroupsFollowTheirMatchersThroughEveryChange) {
    // Flags from the whole table, so that the rules span several words of a mask.
    std::vector<int> flags;
    const auto types = server.Info().componentTypes;
    for (int slot = 0; slot < std::ssize(types); ++slot) {
        if (types[slot]->IsFlag() && !types[slot]->IsAutoReplicationMarker()) {
            flags.push_back(slot);
        }
    }
    ASSERT_GE(flags.size(), 12u);
    // Picks six flags spread evenly from the first to the last. With 12 flags the positions are 0,
    // 2, 4, 6, 8 and 11, so at least 12 keep them all different.
    const auto flag = [&](std::size_t part) { return flags[part * (flags.size() - 1) / 5]; };
    ASSERT_GE(flag(5) - flag(0), 128);
    const int a = flag(0), b = flag(1), c = flag(2), d = flag(3), e = flag(4), f = flag(5);
    const std::vector<Matcher<ServerEntity>> matchers{
        ServerMatcher::AllOf(a, d),
        ServerMatcher::AnyOf(b, e),
        ServerMatcher::AllOf(a).NoneOf(f),
        ServerMatcher::AnyOf(c, f).NoneOf(b, d),
        ServerMatcher::AllOf(e).AnyOf(a, c).NoneOf(d),
        ServerMatcher::AllOf(a, c, f),
        ServerMatcher::AllOf(b, c, e).NoneOf(a),
    };
    std::vector<Group<ServerEntity>*> groups;
    for (const auto& matcher : matchers) {
        // The groups are made before any entity, so they can learn of members only through changes
        // and not from a first scan.
        groups.push_back(&server.GetGroup(matcher));
    }
    std::vector<ServerEntity*> entities;
    for (int i = 0; i < 6; ++i) {
        entities.push_back(&server.CreateEntity());
    }

    const std::array slots{a, b, c, d, e, f};
    std::uint32_t seed = 7;
    for (int step = 0; step < 500; ++step) {
        // The unsigned product wraps, which gives the same sequence on each run. Entity and slot
        // are drawn from the higher bits, because the low bits of such a generator repeat after a
        // short cycle.
        seed = seed * 1664525 + 1013904223;
        ServerEntity*& entity = entities[(seed >> 8) % entities.size()];
        // Happens 12 times, at steps 39, 79 and so on to 479. The reference into the list lets the
        // new entity take the old one's place, and the next step's checks cover the swap.
        if (step % 40 == 39) { // one that goes with what it holds, and a new one in its place
            entity->Destroy();
            entity = &server.CreateEntity();
            continue;
        }
        const int slot = slots[(seed >> 16) % slots.size()];
        entity->SetFlag(slot, !entity->HasComponent(slot));
        for (std::size_t i = 0; i < matchers.size(); ++i) {
            for (const ServerEntity* member : entities) {
                ASSERT_EQ(groups[i]->Contains(*member), matchers[i].Matches(*member))
                    << matchers[i].ToString() << " at step " << step;
            }
            // The loop above looks only at living entities. Comparing counts also catches a group
            // that still holds a destroyed one.
            ASSERT_EQ(groups[i]->Count(),
                      std::ranges::count_if(entities,
                                            [&](const ServerEntity* member) { return matchers[i].Matches(*member); }))
                << matchers[i].ToString() << " at step " << step;
        }
    }
    for (ServerEntity* entity : entities) {
        entity->Destroy();
    }
    for (const Group<ServerEntity>* group : groups) {
        EXPECT_TRUE(group->IsEmpty());
    }
}

TEST_F(WorldTest, ACollectorHandsOverEachSurvivorOnceInOrder) {
    ServerEntity& replaced = WithHealth(1);
    ServerEntity& writtenInPlace = WithHealth(2);
    Collector collector(server, ServerMatcher::Health.Added());
    // The collector exists by now, so this entity is noted, once, although it is replaced again
    // below. The one with 4 is dropped since it dies before the drain, and the write in place of 5
    // raises no event. The first batch is therefore 30, 1.
    ServerEntity& added = WithHealth(3);
    WithHealth(4).Destroy();
    replaced.ReplaceHealth({1});
    added.ReplaceHealth({30});
    writtenInPlace.health().value = 5;

    std::vector<Values> batches;
    for (int run = 0; run < 3; ++run) {
        collector.Drain([&](EntityBatch<ServerEntity> batch) {
            batches.push_back(Healths(batch));
            // An entity made while a batch is handled waits for the next drain, which gives the
            // batch with 6. The third run has nothing to hand over and does not call the function,
            // so two batches are expected from three runs.
            if (run == 0) {
                WithHealth(6);
            }
        });
    }
    EXPECT_EQ(batches, (std::vector<Values>{{30, 1}, {6}}));
}

TEST_F(WorldTest, AReplaceReachesTheListenersAndCollectorsThatCameAfterTheGroup) {
    auto& group = server.GetGroup(ServerMatcher::AllOf(ServerMatcher::Health).NoneOf(ServerMatcher::Immortal));
    ServerEntity& entity = WithHealth(1);
    // The group has no listeners yet, so this replace goes unheard. The group must not settle on
    // that, as the next one has to reach those who subscribe in between.
    entity.ReplaceHealth({2});

    std::vector<int> changes;
    const Subscription added =
        group.OnEntityAdded().Subscribe([&](ServerEntity& e) { changes.push_back(int(e.health().value)); });
    const Subscription removed =
        group.OnEntityRemoved().Subscribe([&](ServerEntity& e) { changes.push_back(-int(e.health().value)); });
    entity.ReplaceHealth({3});
    // A replace is told as a removal followed by an addition. Both listeners read the new value,
    // so the removal gives -3 and not -2.
    EXPECT_EQ(changes, (std::vector{-3, 3}));

    ServerEntity& other = server.CreateEntity();
    other.AddMaxHealth({10});
    // Until something observes it, a replace only overwrites the record, which those who copy records rely on.
    EXPECT_TRUE(server.IsPlain(ServerComponentsLookup::MaxHealth));
    EXPECT_FALSE(server.IsPlain(ServerComponentsLookup::Health));
    // Merely making a collector ends the plain state of the slot, so code that overwrites records
    // directly has to ask again after observers may have come.
    Collector collector(server, ServerMatcher::MaxHealth.Added());
    EXPECT_FALSE(server.IsPlain(ServerComponentsLookup::MaxHealth));
    other.ReplaceMaxHealth({20});
    std::vector<ServerEntity*> collected;
    collector.Drain([&](EntityBatch<ServerEntity> batch) {
        for (ServerEntity& e : batch) {
            collected.push_back(&e);
        }
    });
    EXPECT_EQ(collected, (std::vector{&other}));
}

TEST_F(WorldTest, AContextReportsAnEntityEmptyAtItsBirthAndWholeAtItsEnd) {
    std::vector<bool> hadHealth;
    const auto note = [&](ServerEntity& entity) { hadHealth.push_back(entity.hasHealth()); };
    const Subscription created = server.OnEntityCreated.Subscribe(note);
    const Subscription destroyed = server.OnEntityWillBeDestroyed.Subscribe(note);
    WithHealth(1).Destroy();
    // The creation event comes before the first component is added, and the destruction event
    // before any is removed, so only the second listener call sees health.
    EXPECT_EQ(hadHealth, (std::vector{false, true}));
}

TEST_F(WorldTest, IndicesFollowTheKeys) {
    const RukEntityId one(1);
    const RukEntityId two(2);
    ServerEntity& entity = server.CreateEntity();
    entity.AddEntityIdentity({one});
    entity.AddParent({one});
    ServerEntity& rival = server.CreateEntity();
    // An identity has one holder, so a second entity with the same key is refused and is left
    // without the component. Parents may be shared, as the list under key two shows further down.
    EXPECT_THROW(rival.AddEntityIdentity({one}), Exception);
    EXPECT_FALSE(rival.hasEntityIdentity());

    entity.ReplaceEntityIdentity({two});
    entity.ReplaceParent({two});
    rival.AddParent({two});
    EXPECT_EQ(server.FindEntity(one), nullptr);
    EXPECT_EQ(server.FindEntity(two), &entity);
    EXPECT_TRUE(server.GetEntitiesWithParent(one).IsEmpty());
    EXPECT_EQ(server.GetEntitiesWithParent(two).GetEntities(), (std::vector{&entity, &rival}));

    // A write in place changes the component but not the index, where the entity stays filed under
    // two. Destroying it must clear that entry, even though the component now says one.
    entity.entityIdentity().value = one;
    entity.Destroy();
    EXPECT_EQ(server.FindEntity(two), nullptr) << "an entity leaves the key that it was filed under";
}

TEST_F(WorldTest, APrimaryIndexFindsEveryKeyThroughGrowthAndRemovals) {
    // Ids come and go as shots do. Scattered ids share places in the index, and a removal from the middle of such a
    // run must leave the others findable.
    std::vector<RukEntityId> ids;
    // Each output of this generator is its whole state, and its period is far longer than 600, so
    // all ids differ and none is refused as a duplicate.
    std::minstd_rand scatter(5);
    for (int i = 0; i < 600; ++i) {
        ids.emplace_back(static_cast<std::uint32_t>(scatter()));
    }
    std::vector<ServerEntity*> holders(ids.size(), nullptr);
    // Asks for all 600 ids each time. An id without a holder must give null, so stale entries are
    // caught as well as lost ones.
    const auto check = [&] {
        for (std::size_t i = 0; i < ids.size(); ++i) {
            ASSERT_EQ(server.FindEntity(ids[i]), holders[i]) << "id " << ids[i].Value();
        }
    };
    const auto file = [&](std::size_t i) {
        holders[i] = &server.CreateEntity();
        holders[i]->AddEntityIdentity({ids[i]});
    };
    for (std::size_t i = 0; i < 400; ++i) {
        file(i);
    }
    check();
    // Each round thins out the ids and then files free ones from 400 up. In the first, 400
    // entities lose the 133 at multiples of 3, which leaves 267, and every second id from 400
    // brings 100 back, making 367. The last round fills every free place from 400 on.
    for (const std::size_t step : {3, 7, 2}) {
        for (std::size_t i = step; i < ids.size(); i += step) {
            if (holders[i] != nullptr) {
                // The holder is set to null along with the destroy, so the next check expects the
                // id to be gone.
                std::exchange(holders[i], nullptr)->Destroy();
            }
        }
        check();
        for (std::size_t i = 400; i < ids.size(); i += step - 1) {
            if (holders[i] == nullptr) {
                file(i);
            }
        }
        check();
    }
}

/// Opens the untyped side of any context.
struct Inside : ContextBase {
    // The member pointer is named through the derived struct, which gives access to protected
    // members, yet its type belongs to the base. It can thus be applied to any context, though
    // none is an `Inside`.
    static const EntityIndex& Index(const ContextBase& context, int number) {
        return (context.*&Inside::IndexAt)(number);
    }
    static Entity& Create(ContextBase& context) { return (context.*&Inside::NewEntity)(); }
};

TEST_F(WorldTest, EveryIndexIsEmptyAfterADestroyAndAfterAReset) {
    for (ContextBase* context : contexts.allContexts()) {
        const auto indexed = [&](int expected) {
            for (int number = 0; number < context->EntityIndexCount(); ++number) {
                EXPECT_EQ(Inside::Index(*context, number).Count(), expected) << Inside::Index(*context, number).Name();
            }
        };
        const auto populate = [&]() -> Entity& {
            Entity& entity = Inside::Create(*context);
            for (int number = 0; number < context->EntityIndexCount(); ++number) {
                const int slot = Inside::Index(*context, number).Slot();
                // Fills the slot of each index with a default component. Replacing works whether
                // or not the slot is already filled, so two indices on one slot do no harm. The
                // temporary component lives until the call returns.
                entity.ReplaceComponent(slot, context->Info().componentTypes[slot]->Create().get());
            }
            indexed(1);
            return entity;
        };
        // The first entity leaves by its own destroy, the second by a reset of the whole context.
        // Each index must count one in between, or the zeros would prove nothing.
        populate().Destroy();
        indexed(0);
        populate();
        context->Reset();
        indexed(0);
    }
}

TEST_F(WorldTest, ASparseGroupTakesChangesBetweenWalksAndFillsGapsFromItsEnd) {
    SparseGroup sparse(server.GetGroup(ServerMatcher::Health));
    ServerEntity& first = WithHealth(1);
    WithHealth(2);
    WithHealth(3);
    // This call takes in the three members, and the reference stays on the list it returned. The
    // destroy afterwards does not shrink that list, so a walk over it keeps its footing.
    const auto& members = sparse.Members();
    first.Destroy();
    EXPECT_EQ(members.size(), 3u);
    // Only the next call of `Members` drops the destroyed entity, and the last member moves into
    // its gap: 1, 2, 3 becomes 3, 2. The order of a sparse group is thus not the order of arrival.
    EXPECT_EQ(Healths(sparse.Members() | std::views::transform([](const auto& handle) -> auto& { return *handle; })),
              (Values{3, 2}));
}

} // namespace
} // namespace Qel::Lumo::Shared
