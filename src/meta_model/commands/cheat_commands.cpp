/*
 * Lists the fields of a player setup command for a `Fields` visitor and can fill the command with
 * sample values. The structure is nested: the command holds drop teams, a team holds characters,
 * and a character holds weapons. Each level describes only its own fields.
 */
#include "meta_model/commands/cheat_commands.h"

namespace Qel::Lumo::Meta::Model {

void SetupPlayerCommand::Weapon::Describe(Fields& fields) {
    fields("Id", Id);
    fields("Level", Level);
}

void SetupPlayerCommand::Character::Describe(Fields& fields) {
    fields("Id", Id);
    fields("Level", Level);
    fields("Perks", Perks);
    fields("Weapons", Weapons);
}

void SetupPlayerCommand::DropTeam::Describe(Fields& fields) {
    fields("Faction", Faction);
    fields("Characters", Characters);
}

// The names are plain strings, so renaming a member leaves them unchanged. A new member stays
// unknown to the visitor until it gets a line here.
void SetupPlayerCommand::Describe(Fields& fields) {
    fields("GrantSoft", GrantSoft);
    fields("GrantHard", GrantHard);
    fields("GrantVezavidExp", GrantVezavidExp);
    fields("GrantHermitExp", GrantHermitExp);
    fields("GrantEmpyrealExp", GrantEmpyrealExp);
    fields("GrantAllTokensInAmountOf", GrantAllTokensInAmountOf);
    fields("FinishMetaTutor", FinishMetaTutor);
    fields("SuppressLevelUpPopups", SuppressLevelUpPopups);
    fields("SetBattlesCountTo", SetBattlesCountTo);
    fields("DropTeams", DropTeams);
}

// Overwrites what it sets, so a second call gives the same result. `SuppressLevelUpPopups` and
// `SetBattlesCountTo` keep their values.
void SetupPlayerCommand::FillWithExampleValues() {
    constexpr int Level = 10;
    // Gives a character and its weapons the same level: `robot("Scout", {homing, homing, homing})`
    // yields one level 10 character with three level 10 weapons.
    const auto robot = [](const char* id, std::initializer_list<const char*> weapons) {
        Character character{id, Level, {1, 1, 2}};
        for (const char* weapon : weapons) {
            character.Weapons.push_back({weapon, Level});
        }
        return character;
    };
    const char* chaingun = "Vezavid_Chaingun";
    const char* heavy = "Vezavid_HeavyChaingun";
    const char* flak = "Vezavid_FlakCannon";
    const char* homing = "Vezavid_HomingStation";
    const char* armg = "Hermits_ARMG";
    const char* rockets = "Hermits_RocketBurst";
    const char* cannon = "Empyreals_AutoCannon";
    const char* gun = "Empyreals_UnlimitedGun";

    GrantSoft = 100'000'000;
    GrantHard = 10'000'000;
    GrantVezavidExp = GrantHermitExp = GrantEmpyrealExp = GrantAllTokensInAmountOf = 10'000;
    FinishMetaTutor = false;
    // Three teams of five characters, each using weapons of its own faction. Repeated characters,
    // such as the two equal Leapers, are separate entries, and the number of weapons varies from
    // two to four.
    DropTeams = {
        {"vezavid",
         {robot("Spitfire", {chaingun, chaingun}), robot("Spitfire", {flak, flak}),
          robot("Scout", {homing, homing, homing}), robot("TurretGuy", {heavy, heavy, homing}),
          robot("Hoplite", {homing, homing, heavy})}},
        {"hermit",
         {robot("Leaper", {armg, armg}), robot("Leaper", {armg, armg}), robot("Spitter", {rockets, rockets, armg}),
          robot("Swarm", {rockets, rockets}), robot("Hank", {armg, armg, armg})}},
        {"empyreal",
         {robot("Jumper", {cannon, cannon}), robot("Jumper", {gun, gun}), robot("WallSpawner", {cannon, cannon}),
          robot("Brawler", {cannon, gun, cannon}), robot("Invisibler", {gun, gun, gun, gun})}},
    };
}

} // namespace Qel::Lumo::Meta::Model
