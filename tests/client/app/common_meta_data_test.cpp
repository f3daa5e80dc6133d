/*
 * Checks that the entities built once from the content's templates are copied afresh into each
 * battle's contexts. The test writes its own character into a copy of the content, starts the game
 * on it, and then fills two sets of contexts from the same service, changing the first to see that
 * the second is not touched.
 */
#include <gtest/gtest.h>

#include "client/battle/game/common_meta_data.h"
#include "client/support/running_game.h"
#include "ecs_world/client_context.h"
#include "ecs_world/contexts.h"
#include "ecs_world/meta_context.h"
#include "meta_model/economy/lumo_player.h"
#include "shared/abilities/shield_components.h"
#include "shared/damage/damage_components.h"
#include "shared/netcode/replication_components.h"
#include "shared/players/meta_components.h"
#include "shared/players/player_components.h"

namespace Qel::Lumo::Client {
namespace {

using CommonMetaData = RunningGame;

TEST_F(CommonMetaData, GivesEveryBattleItsOwnCopyOfWhatTheTemplatesSay) {
    // The shipped content is copied because one character's file is overwritten next.
    const TemporaryFolder content;
    std::filesystem::copy(Files::ContentFolder(), content.Path(), std::filesystem::copy_options::recursive);
    Files::WriteAtomically(content.Path() / "Characters/Viper.yaml",
                           "name: Viper\ncomponents:\n  - DotEffectOnDamageTemplate: {}\n  - PassiveShieldSettings: "
                           "{maxHitPoints: 900}\n");
    // Has to be set before Start, which is when the game takes up its options.
    options.contentFolder = content.Path();
    Start();

    const auto& common = Service<ICommonMetaData>();
    for (int battle = 0; battle < 2; ++battle) {
        Contexts contexts;
        common.CopyTo(contexts);
        EXPECT_EQ(contexts.meta().GetGroup(MetaMatcher::Character).Count(),
                  std::ssize(Facade().PlayerState().Config.Value->Characters));
        // The next free id equals the number of ids in one battle. It holds in the second pass
        // too, so copying must not move the counter on.
        EXPECT_EQ(static_cast<int>(common.NextMetaId().InternalId),
                  contexts.meta().GetGroup(MetaMatcher::MetaId).Count());

        std::vector<ClientEntity*> parts = contexts.client().GetGroup(ClientMatcher::MetaPartOf).GetEntities();
        std::erase_if(parts, [](const ClientEntity* part) { return part->metaPartOf().parentMetaId != "viper"; });
        // An assertion, because the indexing below needs both parts. They are expected in the
        // order of the components in the file.
        ASSERT_EQ(parts.size(), 2U);
        // The template was given as {}, so these are its default values.
        EXPECT_EQ(parts[0]->dotEffectSettings().settings, (DotEffectSettings{DamageKind::Poison, 100, 1, 5}));
        EXPECT_EQ(parts[0]->dotEffectOnDamageTriggerDescription().damageMask, 1U);
        EXPECT_TRUE(parts[0]->replication().Init.Contains(ComponentType::Of<DotEffectSettingsComponent>()));
        // Reads 900 and leaves 0 behind. If the battles shared this component, the second pass
        // would read 0.
        EXPECT_EQ(std::exchange(parts[1]->passiveShieldActivationSettings().maxHitPoints, 0), 900U);
    }
}

} // namespace
} // namespace Qel::Lumo::Client
