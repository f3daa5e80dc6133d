/*
 * Keeps the replication rules as one text table and hands them out in parsed form. A row without
 * `>` opens the section of an entity kind, and the `>` rows below it belong to that kind until the
 * next section. The same component can therefore follow different rules: `PositionComponent` is
 * uploaded and blended for a character, but only sent by the server for a blocked map area. The
 * cells are independent of each other. `HitsAccumulatorComponent` has an empty server cell and
 * travels only upwards, while `EffectStateComponent` is blended without being uploaded.
 */
#include "shared/netcode/replication_scheme.h"

namespace Qel::Lumo::Shared {

namespace {

// What each kind of entity replicates.
//   Server         to whom the server sends the component: every client, or only the owner's
//   Client         X when the controlling client uploads it
//   Interpolation  what the other clients show: < the start state, > the end state, X a blend, S neither (a shadow
//   value)
constexpr std::string_view RulesDefinition = R"(
| Entity > Component                             | Server  | Client | Interpolation |
|-----------------------------------------------------------------------------------|
|GameComponent                                   |         |        |               |
|> GameComponent                                 | Public  |        |               |
|> GameTimeComponent                             | Public  |        |               |
|> CheatsAllowedComponent                        | Public  |        |               |
|> FfaGameFinishedComponent                      | Public  |        |               |
|> TeamsGameFinishComponent                      | Public  |        |               |
|> BeaconRushGameStateComponent                  | Public  |        |               |
|> GameStateComponent                            | Public  |        |               |
|-----------------------------------------------------------------------------------|
|ActorComponent                                  |         |        |               |
|> ActorComponent                                | Public  |        |               |
|> SpawnedCharacterComponent                     | Public  |        |               |
|> LastSpawnedCharacterComponent                 | Public  |        |               |
|> ReplicationFpsComponent                       | Public  |        |               |
|> PlayerNameComponent                           | Public  |        |               |
|> OnlineComponent                               | Public  |        |               |
|> AiBrainComponent                              | Public  |        |               |
|> TimeComponent                                 | Public  | X      |               |
|> ClientRemoteTimeComponent                     | Public  | X      |               |
|> ShootFrameComponent                           | Public  | X      | <             |
|> HitsAccumulatorComponent                      |         | X      |               |
|> LastKnownServerStateComponent                 |         | X      | <             |
|> KillsComponent                                | Public  |        |               |
|> DeathsComponent                               | Public  |        |               |
|> InputComponent                                | Public  | X      | <             |
|> TeamComponent                                 | Public  |        |               |
|> ZoneBeholderComponent                         | Public  | X      |               |
|> AssistsStatisticComponent                     | Public  |        |               |
|> TotalDamageStatisticComponent                 | Public  |        |               |
|> TotalBlockedDamageStatisticComponent          | Public  |        |               |
|> TotalTakenDamageStatisticComponent            | Public  |        |               |
|> BeaconCapturedStatisticComponent              | Public  |        |               |
|> BeaconNeutralizedStatisticComponent           | Public  |        |               |
|> BeaconDefendedStatisticComponent              | Public  |        |               |
|> MechCountComponent                            | Public  |        |               |
|> BotComponent                                  | Public  |        |               |
|> ShooterBeholderLastSeenFrame                  | Private |        |               |
|-----------------------------------------------------------------------------------|
|DropTeamComponent                               |         |        |               |
|> DropTeamComponent                             | Private |        |               |
|> SimpleCooldownComponent                       | Private |        |               |
|-----------------------------------------------------------------------------------|
|DropTeamSlotComponent                           |         |        |               |
|> DropTeamSlotComponent                         | Private |        |               |
|> DropTeamSlotBlockedComponent                  | Private |        |               |
|-----------------------------------------------------------------------------------|
|CharacterComponent                              |         |        |               |
|> OwnerIdComponent                              | Public  |        |               |
|> EntityIdentityComponent                       | Public  |        |               |
|> CharacterComponent                            | Public  |        |               |
|> HealthComponent                               | Public  |        |               |
|> MaxHealthComponent                            | Public  |        |               |
|> DeadComponent                                 | Public  |        |               |
|> VisibilityTrackAbility                        | Public  |        |               |
|> InvisibleComponent                            | Public  |        |               |
|> AiBrainComponent                              | Public  |        |               |
|> PositionComponent                             | Public  | X      | X             |
|> ViewDirectionComponent                        | Public  | X      | X             |
|> DirectionComponent                            | Public  | X      | X             |
|> BodyRotationComponent                         | Public  | X      | X             |
|> TowerRotationComponent                        | Public  | X      | X             |
|> VelocityComponent                             | Public  | X      | X             |
|> AimTargetComponent                            | Public  | X      | <             |
|> AimMultipleTargetsComponent                   | Public  | X      | <             |
|> AimPointComponent                             | Public  | X      | X             |
|> PhysicsMoveBehaviourComponent                 | Public  | X      | X             |
|> DynamicEnvironmentLinkComponent               | Public  | X      | X             |
|> TeamComponent                                 | Public  |        |               |
|> InvulnerableComponent                         | Public  |        |               |
|> PhysicsUnderExternalForces                    | Public  | X      | X             |
|> TargetedByBossComponent                       | Public  |        |               |
|> InvaderComponent                              | Public  |        |               |
|-----------------------------------------------------------------------------------|
|TurretComponent                                 |         |        |               |
|> OwnerIdComponent                              | Public  |        |               |
|> EntityIdentityComponent                       | Public  |        |               |
|> HealthComponent                               | Public  |        |               |
|> MaxHealthComponent                            | Public  |        |               |
|> PositionComponent                             | Public  | X      | X             |
|> DirectionComponent                            | Public  | X      | X             |
|> TowerRotationComponent                        | Public  | X      | X             |
|> AimTargetComponent                            | Public  | X      | <             |
|> AimMultipleTargetsComponent                   | Public  | X      | <             |
|> AimPointComponent                             | Public  | X      | X             |
|> TeamComponent                                 | Public  |        |               |
|> VisibilityTrackAbility                        | Public  |        |               |
|> DynamicEnvironmentLinkComponent               | Public  | X      | X             |
|-----------------------------------------------------------------------------------|
|BigTurretBossComponent                          |         |        |               |
|> OwnerIdComponent                              | Public  |        |               |
|> EntityIdentityComponent                       | Public  |        |               |
|> HealthComponent                               | Public  |        |               |
|> MaxHealthComponent                            | Public  |        |               |
|> PositionComponent                             | Public  | X      | X             |
|> DirectionComponent                            | Public  | X      | X             |
|> TowerRotationComponent                        | Public  | X      | X             |
|> AimTargetComponent                            | Public  | X      | <             |
|> AimMultipleTargetsComponent                   | Public  | X      | <             |
|> AimPointComponent                             | Public  | X      | X             |
|> TeamComponent                                 | Public  |        |               |
|> DynamicEnvironmentLinkComponent               | Public  | X      | X             |
|> BigTurretBossStateComponent                   | Public  | X      | X             |
|> BossActiveComponent                           | Public  |        |               |
|> AnimatorStateViewControllerComponent          | Public  |        |               |
|> BossDeathStateServerComponent                 | Public  |        |               |
|> BossTargetingEnabledComponent                 | Public  | X      | X             |
|> DeadComponent                                 | Public  |        |               |
|> AiNetworkSyncComponent                        | Public  | X      | <             |
|> BossDamageRewardStateComponent                | Public  |        |               |
|> HealthRegenerationComponent                   | Public  |        |               |
|> HealthRegenerationSegmentsComponent           | Public  |        |               |
|> InvisibleComponent                            | Public  |        | <             |
|-----------------------------------------------------------------------------------|
|WeaponComponent                                 |         |        |               |
|> ShootComponent                                | Public  |        |               |
|> ShotsCountComponent                           | Public  | X      | S             |
|> ReloadsDataComponent                          | Public  | X      | S             |
|> WeaponTimeoutComponent                        | Public  | X      | S             |
|> WeaponClipComponent                           | Public  | X      | S             |
|> WeaponClipReloadingComponent                  | Public  | X      | S             |
|> WeaponBurstSizeComponent                      | Public  | X      | S             |
|> WeaponShootingTimePointsComponent             | Public  | X      | S             |
|> ActivateByAbilityComponent                    | Public  |        |               |
|> RelatedToAbilityComponent                     | Public  |        |               |
|> AimTargetComponent                            | Public  | X      | <             |
|> AimPointComponent                             | Public  | X      | X             |
|> DisabledWeaponComponent                       | Public  | X      | <             |
|-----------------------------------------------------------------------------------|
|AbilityComponent                                |         |        |               |
|> AbilityComponent                              | Public  |        |               |
|> OwnerIdComponent                              | Public  |        |               |
|> ParentComponent                               | Public  |        |               |
|> EntityIdentityComponent                       | Public  |        |               |
|> ActiveComponent                               | Public  |        |               |
|> CharacterSlotNumberComponent                  | Public  |        |               |
|> SimpleCooldownComponent                       | Private |        |               |
|> MultipleCooldownComponent                     | Private |        |               |
|> ActivationRequestComponent                    |         | X      | X             |
|> ActivationComponent                           | Public  |        |               |
|> LastDeactivationReason                        | Public  |        |               |
|> AutoDeactivateComponent                       | Private |        |               |
|-----------------------------------------------------------------------------------|
|ShieldComponent                                 |         |        |               |
|> ShieldComponent                               | Public  |        |               |
|> HealthComponent                               | Public  |        |               |
|> MaxHealthComponent                            | Public  |        |               |
|> UseHealthRegenerationActivateBorderComponent  | Public  |        |               |
|-----------------------------------------------------------------------------------|
|DamageZoneDescriptionComponent                  |         |        |               |
|> DamageZoneDescriptionComponent                | Public  |        |               |
|> DamageZoneGeneratorComponent                  | Public  |        |               |
|-----------------------------------------------------------------------------------|
|DynamicEnvironmentComponent                     |         |        |               |
|> DynamicEnvironmentComponent                   | Public  |        |               |
|> DynamicEnvironmentObjectTimeComponent         | Public  |        | X             |
|> OwnerIdComponent                              | Public  |        |               |
|> EntityIdentityComponent                       | Public  |        |               |
|> ActiveComponent                               | Public  |        |               |
|-----------------------------------------------------------------------------------|
|EffectStateComponent                            |         |        |               |
|> EffectStateComponent                          | Public  |        | X             |
|-----------------------------------------------------------------------------------|
|AnimatableObjectComponent                       |         |        |               |
|> AnimatableObjectComponent                     | Public  |        |               |
|> AnimatorStateViewControllerComponent          | Public  |        |               |
|> OwnerIdComponent                              | Public  |        |               |
|> EntityIdentityComponent                       | Public  |        |               |
|-----------------------------------------------------------------------------------|
|ContestZoneStateComponent                       |         |        |               |
|> ContestZoneStateComponent                     | Public  |        |               |
|> EntityIdentityComponent                       | Public  |        |               |
|> ContestZoneScoreComponent                     | Public  |        |               |
|-----------------------------------------------------------------------------------|
|BlockedMapAreaComponent                         |         |        |               |
|> BlockedMapAreaComponent                       | Public  |        |               |
|> PositionComponent                             | Public  |        |               |
|-----------------------------------------------------------------------------------|
|HealingStationComponent                         |         |        |               |
|> HealingStationComponent                       | Public  |        |               |
|> OwnerIdComponent                              | Public  |        |               |
|> HealingStationTargetListComponent             | Public  | X      | <             |
|> HealthRegenerationPoolComponent               | Public  |        |               |
|-----------------------------------------------------------------------------------|
|DestructibleObjectComponent                     |         |        |               |
|> DestructibleObjectComponent                   | Public  |        |               |
|> OwnerIdComponent                              | Public  |        |               |
|> EntityIdentityComponent                       | Public  |        |               |
|> HealthComponent                               | Public  |        |               |
|> MaxHealthComponent                            | Public  |        |               |
|> DeadComponent                                 | Public  |        |               |
|-----------------------------------------------------------------------------------|
)";

} // namespace

// Hands out the rules in parsed form, and is where the table's text enters the program's logic. To
// change what an entity replicates, edit the table; the text is compiled in, so the change takes a
// rebuild. The section's own component needs a `>` row like any other to get settings:
// `CharacterComponent` has one under its own heading, while `TurretComponent` and
// `WeaponComponent` have none. The cells of a heading row are blank.
const std::vector<ReplicationEntityRule>& ReplicationScheme::Rules() {
    // A static local is initialised once, on the first call, even if several threads arrive
    // together; the others wait for it. If parsing throws, the variable stays uninitialised and
    // the next call tries again. The text starts with a line break, right after the opening of the
    // raw string, so the parser meets an empty line before the header row, and separator rows
    // between the sections. As an example of a row, `AimTargetComponent` under
    // `CharacterComponent` reads Public, X, `<`: the server sends it to every client, the
    // controlling client uploads it, and the others show the start state without blending.
    static const std::vector<ReplicationEntityRule> rules = ParseRules(RulesDefinition);
    // The reference stays valid until the program's statics are destroyed, and all callers share
    // the one list. It is const, so after the first call threads can read it without a lock.
    return rules;
}

} // namespace Qel::Lumo::Shared
