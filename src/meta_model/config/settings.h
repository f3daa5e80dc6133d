#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "base/enum_names.h"
#include "meta_model/config/game_mode.h"
#include "meta_model/config/typed_settings.h"
#include "meta_model/items/faction.h"

namespace Qel::Lumo::Meta::Model {

/// Every row of the "Settings" table, by name. It is not compiled: the raw table is read again at load.
class CommonSettings {
public:
    static constexpr std::string_view SettingsBlueprintId = "Settings";

    /// Checks and converts the value of one name.
    using Transformer = std::function<Parsed<BundleValue>(const Blueprint&, const BundleKey&, const BundleValue&)>;
    using Transformers = OrderedMap<BundleKey, Transformer>;

    /// A row without a name, or a name given twice, throws.
    static Parsed<CommonSettings> CreateWithValidation(const GameConfig& gameConfig,
                                                       const Transformers& transformers = {});
    static CommonSettings CreateFrom(const GameConfig& gameConfig, const Transformers& transformers = {});

    Maybe<BundleValue> Find(const BundleKey& key) const { return FindBy(_values, key); }

private:
    BundleTable _values;
};

/// How long a room waits before its battle begins.
struct WarmUpSettings {
    /// For a player's first battles, which are against bots only.
    TimeSpan EarlyBotOnlyBattlesWarmUpTime = TimeSpan::FromSeconds(5);
    TimeSpan RegularBattlesWarmUpTime = TimeSpan::FromSeconds(15);
    /// With no more than this left, a room takes no further players.
    TimeSpan PreventExtensionTime = TimeSpan::FromSeconds(5);
    /// What even a full room waits.
    TimeSpan MinWarmupTime = TimeSpan::FromSeconds(5);
};

/// The common settings that have a type.
struct TypedCommonSettings : TypedSettingsBase<TypedCommonSettings> {
    static constexpr std::string_view SourceBlueprintId = CommonSettings::SettingsBlueprintId;
    static constexpr std::string_view DestinationBlueprintId = "TypeCommonSettings";

    int FactionExpForPlayedGame = 0;
    int RateUsFirstShowBattles = 5;
    int RateUsRepeatedShowBattles = 5;
    TimeSpan RateUsRepeatedShowDelay = TimeSpan::FromHours(48);
    Maybe<int> MigrationV2PerkTokenToSilverExchangeRate;
    Maybe<int> MigrationV2StatUpTokenToSilverExchangeRate;
    Maybe<float> MigrationV2ResultSilverDivisor;
    Maybe<int> MigrationV2BonusHard;
    Maybe<std::string> MigrationVideoLink_v0_98_Android;
    Maybe<std::string> MigrationVideoLink_v0_98_Ios;
    std::vector<Faction> InitialFactions;
    Model::WarmUpSettings WarmUpSettings;
    /// From this account level on, a player may switch weapons off in battle. When absent, always.
    Maybe<int> WeaponDisableFeatureStartAccountLevel;

    void Register(SettingsRegistry& settings);
};

enum class MatchMakingAlgorithm { Simple = 0, Clustering = 1 };
QEL_ENUM_NAMES(MatchMakingAlgorithm, Simple, Clustering);

/// How battles are filled. The battle reads the team size and the last two values; the rest are for a matchmaker.
struct MatchmakingSettings : TypedSettingsBase<MatchmakingSettings> {
    static constexpr std::string_view SourceBlueprintId = CommonSettings::SettingsBlueprintId;
    static constexpr std::string_view DestinationBlueprintId = "MatchmakingSettings";

    TimeSpan GeoRegionWindowExpansionPeriod = TimeSpan::FromSeconds(10);
    int MaxPlayersInTeam = 5;
    MatchMakingAlgorithm Algorithm = MatchMakingAlgorithm::Clustering;
    int MaxRoundTripMs = 300;
    float ClusteringMaxRadius = 0.6f;
    float ClusteringFactorFaction = 1;
    float ClusteringFactorDivision = 1;
    float ClusteringFactorDropTeamPower = 1;
    float ClusteringFactorRegion = 1;
    int NoviceBattlesCount = 6;
    int WeaponLowBoundOffset = 1;
    int WeaponUpperBoundOffset = 2;
    /// Bots draw their levels from the players' range, less this share of its lower part.
    float BotLevelsLerp = 0.75f;
    /// Whether a room goes on taking players while it warms up.
    bool ExtendMatchedGames = false;

    void Register(SettingsRegistry& settings);
};

/// How bots choose whom to attack.
struct BotsGameSettings : TypedSettingsBase<BotsGameSettings> {
    static constexpr std::string_view SourceBlueprintId = CommonSettings::SettingsBlueprintId;
    static constexpr std::string_view DestinationBlueprintId = "GameBotsSettings";

    /// The most bots that attack one player at a time.
    int MaxPlayerAttackersCount = 2;
    /// True only without a settings table: a table that does not mention it switches it off.
    bool AgroEnabled = true;
    float AgroWindowSizeSeconds = 20;
    int AgroWindowSections = 5;
    float AgroDistance = 300;

    void Register(SettingsRegistry& settings);
};

/// When a completed rate-us prompt may be shown again.
struct RateUsSettings : TypedSettingsBase<RateUsSettings> {
    static constexpr std::string_view SourceBlueprintId = CommonSettings::SettingsBlueprintId;
    static constexpr std::string_view DestinationBlueprintId = "RateUsSettings";

    bool ReactivationEnabled = true;
    TimeSpan ReactivationPeriod = TimeSpan::FromDays(30);
    /// The prompt reopens for players who completed a lower version.
    int ReactivationVersion = 1;

    void Register(SettingsRegistry& settings);
};

/// What each count of a finished battle adds to a player's score.
struct GameResultScoresSettings {
    static constexpr std::string_view SourceBlueprintId = "GameResultSettings";

    float Kills = 1;
    float Deaths = -0.5f;
    float Assists = 0.5f;
    float Damage = 0.00001f;
    float Beacons = 2;

    static BundleKey GetSettingName(GameMode mode, std::string_view key);
    void RegisterFor(GameMode mode, SettingsRegistry& settings);
};

struct BeaconRushScoreSettings : GameResultScoresSettings, TypedSettingsBase<BeaconRushScoreSettings> {
    static constexpr std::string_view DestinationBlueprintId = "BeaconRushScoreSettings";
    void Register(SettingsRegistry& settings) { RegisterFor(GameMode::BeaconRush, settings); }
};

struct TeamDeathMatchScoreSettings : GameResultScoresSettings, TypedSettingsBase<TeamDeathMatchScoreSettings> {
    static constexpr std::string_view DestinationBlueprintId = "TeamDeathMatchScoreSettings";
    void Register(SettingsRegistry& settings) { RegisterFor(GameMode::TeamDeathMatch, settings); }
};

struct FreeForAllScoreSettings : GameResultScoresSettings, TypedSettingsBase<FreeForAllScoreSettings> {
    static constexpr std::string_view DestinationBlueprintId = "FreeForAllScoreSettings";
    void Register(SettingsRegistry& settings) { RegisterFor(GameMode::FreeForAll, settings); }
};

/// The score weights of the three scored modes.
struct GameResultSettings {
    BeaconRushScoreSettings BeaconRush;
    TeamDeathMatchScoreSettings TeamDeathMatch;
    FreeForAllScoreSettings FreeForAll;

    /// Throws for the tutorial, which has no score.
    const GameResultScoresSettings& GetScoreSettings(GameMode gameMode) const;
};

} // namespace Qel::Lumo::Meta::Model
