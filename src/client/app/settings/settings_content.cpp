/*
 * Registers the client's settings types with a `ContentTypes`, each under a string that equals its
 * type's name. The table is filled by this one call and nothing is kept here.
 */
#include "client/app/settings/settings_content.h"

#include "client/analytics/marketing_sinks.h"
#include "client/core/settings/game_quality.h"
#include "client/core/settings/game_settings.h"
#include "client/core/settings/view_settings.h"

namespace Qel::Lumo::Client {

// The names are literals, so renaming a C++ type does not change the name that it is registered
// under. The list is in alphabetical order, which makes a duplicate or a gap easy to see.
void AddSettingsContent(ContentTypes& types) {
    types.Add<AnalyticsSinksSettings>("AnalyticsSinksSettings");
    types.Add<CameraQualitySettingsReceiver>("CameraQualitySettingsReceiver");
    types.Add<CharacterClassIconSettings>("CharacterClassIconSettings");
    types.Add<CurrencyIconsSettings>("CurrencyIconsSettings");
    types.Add<FactionsViewDescription>("FactionsViewDescription");
    types.Add<GameQualityPreset>("GameQualityPreset");
    types.Add<GameSettings>("GameSettings");
    types.Add<GuiLeaguesSettings>("GuiLeaguesSettings");
    types.Add<HpBarSettings>("HpBarSettings");
    types.Add<InGameBuildInfo>("InGameBuildInfo");
    types.Add<QuestSettings>("QuestSettings");
    types.Add<RaritySettings>("RaritySettings");
    types.Add<RecentTeammatesSettings>("RecentTeammatesSettings");
    types.Add<SceneListSettings>("SceneListSettings");
    types.Add<SquadsSettings>("SquadsSettings");
    types.Add<TokenIconsSettings>("TokenIconsSettings");
    types.Add<WeaponClassIconSettings>("WeaponClassIconSettings");
}

} // namespace Qel::Lumo::Client
