#include <gtest/gtest.h>

#include "ecs_world/client_context.h"
#include "ecs_world/contexts.h"
#include "shared/targeting/hit_scan_handle.h"
#include "shared/weapons/projectile_components.h"
#include "shared/weapons/projectiles/projectile_flight.h"

namespace Qel::Lumo::Shared {
namespace {

std::vector<ClientEntity*> Members(EntityView<ClientEntity> view) {
    return view.GetEntities();
}

// The order in which projectiles are stepped and their casts taken decides which of two shots hits first, so the
// flights keep the order that groups of those waiting and those casting would keep.
TEST(ProjectileFlights, KeepTheOrderInWhichProjectilesCameToStepOrToCastAndForgetThoseThatAreDone) {
    Contexts contexts;
    ClientContext& client = contexts.client();
    std::uint32_t ids = 0;
    const auto fire = [&client, &ids] {
        ClientEntity& projectile = client.CreateEntity();
        projectile.AddProjectile({.id = ++ids});
        return &projectile;
    };
    ClientEntity* first = fire();
    ProjectileFlights flights(client);
    ClientEntity* second = fire();
    ClientEntity* third = fire();
    EXPECT_EQ(Members(flights.Stepping()), (std::vector{first, second, third}));

    flights.Cast(*first, {});
    flights.Cast(*third, {});
    ClientEntity* fourth = fire();
    EXPECT_EQ(Members(flights.Stepping()), (std::vector{second, fourth}));
    EXPECT_EQ(Members(flights.Casting()), (std::vector{first, third}));

    flights.Land(*third);
    flights.Land(*first);
    EXPECT_EQ(Members(flights.Stepping()), (std::vector{second, fourth, third, first}));
    EXPECT_TRUE(flights.Casting().IsEmpty());

    // Done while waiting to step, and while its cast is out.
    third->isDisable(true);
    flights.Cast(*second, {});
    second->Destroy();
    EXPECT_EQ(Members(flights.Stepping()), (std::vector{fourth, first}));
    EXPECT_TRUE(flights.Casting().IsEmpty());
    EXPECT_TRUE(first->hasScheduledHitScan());
}

} // namespace
} // namespace Qel::Lumo::Shared
