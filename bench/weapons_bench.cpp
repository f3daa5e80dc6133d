#include <benchmark/benchmark.h>

#include "client/support/firing_range.h"
#include "shared/weapons/balance_components.h"
#include "shared/weapons/shooting_speed_settings.h"

namespace Qel::Lumo::Client {
namespace {

/// A frame of ten robots with three weapons each, half of which hit a robot. They never reload, and fire fast enough to
/// keep over 500 projectiles in flight. The scene's own update is included; drawing is not.
void Firefight(benchmark::State& state) {
    FiringRange range;
    range.AddWall({0, -0.5F, 0}, {600, 1, 600});
    for (int i = 0; i < 10; ++i) {
        const float x = static_cast<float>(i) * 8 - 36;
        ClientEntity& robot = range.Spawn(FiringRange::Player, {x, 0, 0});
        ClientEntity& target = range.Spawn(FiringRange::Enemy, {x, 0, i % 2 == 0 ? 90.0F : 250.0F}, "spitfire");
        range.server.FindEntity(range.IdOf(target))->isImmortal(true);
        int slot = 0;
        for (const char* id : {"Vezavid_Chaingun", "Hermits_ARMG", "Empyreals_UnlimitedGun"}) {
            ClientEntity& weapon = range.Arm(robot, id, slot++);
            weapon.weaponClip().rounds = 1'000'000;
            weapon.weaponBalance().reloadAllowsShoot = false;
            weapon.weaponBalance().shootingSpeed = ConstantShootingSpeed(0.04F);
        }
        range.AimAt(robot, target);
        range.HoldTrigger(robot);
    }
    range.Pass(3);
    for (auto _ : state) {
        range.Pass(FiringRange::FrameSeconds);
    }
    state.counters["projectiles"] = range.Count(ClientMatcher::Projectile);
}
BENCHMARK(Firefight)->Unit(benchmark::kMillisecond)->Iterations(600);

} // namespace
} // namespace Qel::Lumo::Client
