/*
 * Measures two costs of the entity world: replacing one component, and turning whole entities
 * over. Both benchmarks first call Populate, so their changes run in a world that already holds
 * 200 groups and 2,000 entities. The first walks round the entities writing Health, while the
 * second keeps a ring of projectiles, destroying the one in a slot before Launch fills it again,
 * and also counts allocations.
 */
#include <benchmark/benchmark.h>

#include "allocations.h"
#include "ecs_world/client_context.h"
#include "ecs_world/contexts.h"
#include "shared/damage/health_components.h"
#include "shared/entities/core_components.h"
#include "shared/physics/transform_components.h"
#include "shared/players/lifecycle_components.h"
#include "shared/services/time_components.h"
#include "shared/weapons/projectile_components.h"

namespace Qel::Lumo::Shared {
namespace {

/// 2,000 entities and 200 groups, four of which look at `Health`.
std::vector<ClientEntity*> Populate(ClientContext& world) {
    for (int group = 0; group < 200; ++group) {
        // The first four groups share the Health slot and the others are spread by a stride of 7:
        // group 4 gives 58 and group 5 gives 65, before the remainder. The excluded index differs
        // in each pass, so the four Health matchers are not alike.
        const int slot =
            group < 4 ? ClientComponentsLookup::Health : (group * 7 + 30) % ClientComponentsLookup::TotalComponents;
        world.GetGroup(ClientMatcher::AllOf(slot).NoneOf(group + 100));
    }
    for (std::uint32_t id = 0; id < 2000; ++id) {
        ClientEntity& entity = world.CreateEntity();
        entity.AddEntityIdentity({RukEntityId(id)});
        entity.AddPosition({});
        entity.AddHealth({100});
    }
    return world.GetEntities().GetEntities();
}

void EcsReplaceComponent(benchmark::State& state) {
    Contexts contexts;
    const auto entities = Populate(contexts.client());
    std::uint32_t turn = 0;
    for (auto _ : state) {
        ++turn;
        // The turn is both the index and the new value, so an entity gets another number on each
        // visit: with 2,000 entities, entity 1 is given 1, then 2001.
        entities[turn % entities.size()]->ReplaceHealth({turn});
    }
}
BENCHMARK(EcsReplaceComponent);

// Owners and parents repeat on purpose-sized cycles, 10 and 30: projectile 42 gets owner 2 and
// parent 12. The parent numbers, 0 to 29, are among the identities Populate gives out.
ClientEntity& Launch(ClientContext& world, std::uint32_t id) {
    using Slot = ClientComponentsLookup;
    ClientEntity& projectile = world.CreateEntity();
    projectile.AddProjectile({.id = id});
    projectile.AddOwnerId({RukActorId(static_cast<int>(id % 10))});
    projectile.AddParent({RukEntityId(id % 30)});
    for (const int slot : {Slot::Position, Slot::Direction, Slot::Velocity, Slot::LastPosition, Slot::LifeTime,
                           Slot::Damage, Slot::DistanceLifecycle, Slot::ClientCreateInfo, Slot::ProjectileNextPosition,
                           Slot::ProjectileVolume, Slot::ShootFrame, Slot::Team}) {
        projectile.AddComponent(slot);
    }
    return projectile;
}

/// 500 projectiles of 15 components are in flight; in each turn the oldest gives way to a new one.
void EcsProjectileTurnover(benchmark::State& state) {
    Contexts contexts;
    Populate(contexts.client());
    std::array<ClientEntity*, 500> flying{};
    std::uint32_t id = 0;
    const auto turn = [&] {
        // A reference to the slot, so the launch below overwrites the pointer just destroyed.
        // Numbers start at 1: projectile 501 lands in slot 1 and replaces projectile 1.
        ClientEntity*& projectile = flying[++id % flying.size()];
        if (projectile) {
            projectile->Destroy();
        }
        projectile = &Launch(contexts.client(), id);
    };
    // Forty rounds of the ring before anything is timed, so that every slot is filled and the
    // counted turns each destroy one projectile and launch one.
    while (id < 20'000) {
        turn();
    }
    const std::int64_t before = Bench::Allocations();
    for (auto _ : state) {
        turn();
    }
    // A total for the whole run, not a figure per turn.
    state.counters["allocations"] = static_cast<double>(Bench::Allocations() - before);
}
BENCHMARK(EcsProjectileTurnover);

} // namespace

} // namespace Qel::Lumo::Shared
