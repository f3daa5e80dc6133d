/*
 * Plain records that carry the parameters of developer requests, from a single currency grant to
 * the setup of a whole player. A sender fills in the members, and Describe passes them to a Fields
 * object one by one, each under a text key. A command with nothing to say beyond its own type has
 * no members and no Describe. The records hold data, not the logic that carries a request out.
 */
#pragma once

#include "base/maybe.h"
#include "meta_engine/server/commands.h"
#include "meta_model/items/faction.h"
#include "meta_model/namespaces.h"

// Developer commands. A server runs them only while it allows cheats.

namespace Qel::Lumo::Meta::Model {

struct GrantCurrencyCheatCommand : ICommand {
    // Written out by hand and not derived from the C++ scope, so renaming or moving the struct
    // leaves the text as it was. Some names here have a further "Cheats" part and some do not;
    // keep each as it stands.
    static constexpr std::string_view FullName = "Qel.Lumo.Meta.Model.Commands.GrantCurrencyCheatCommand";

    std::string Currency;
    int Amount = 0;

    void Describe(Fields& fields) {
        fields("Currency", Currency);
        fields("Amount", Amount);
    }
};

struct GrantFactionExpCheatCommand : ICommand {
    static constexpr std::string_view FullName = "Qel.Lumo.Meta.Model.Commands.GrantFactionExpCheatCommand";

    // Holds the faction's name as text. Inside this struct the member hides the type of the same
    // name, which is why Create writes Model::Faction for its parameter.
    std::string Faction;
    int Amount = 0;
    bool SkipLevelRewards = false;

    static GrantFactionExpCheatCommand Create(Model::Faction faction, int amount, bool skipLevelRewards) {
        // The leading braces initialise the ICommand base; the values after them must follow the
        // order in which the members are declared. Create(f, 500, true) gives Faction = f.Name(),
        // Amount = 500 and SkipLevelRewards = true.
        return {{}, faction.Name(), amount, skipLevelRewards};
    }

    void Describe(Fields& fields) {
        fields("Faction", Faction);
        fields("Amount", Amount);
        fields("SkipLevelRewards", SkipLevelRewards);
    }
};

// Has one Amount and names neither a currency nor a faction, so a sender cannot narrow the grant
// to one of them.
struct GrantCurrencyAndFactionExpCommand : ICommand {
    static constexpr std::string_view FullName = "Qel.Lumo.Meta.Model.Commands.GrantCurrencyAndFactionExpCommand";

    int Amount = 0;
    bool SkipLevelRewards = false;

    void Describe(Fields& fields) {
        fields("Amount", Amount);
        fields("SkipLevelRewards", SkipLevelRewards);
    }
};

struct GrantAllCharactersCheatCommand : ICommand {
    static constexpr std::string_view FullName = "Qel.Lumo.Meta.Model.Commands.Cheats.GrantAllCharactersCheatCommand";
};

struct GrantAllWeaponsCheatCommand : ICommand {
    static constexpr std::string_view FullName = "Qel.Lumo.Meta.Model.Commands.Cheats.GrantAllWeaponsCheatCommand";
};

struct GrantQuestCheatCommand : ICommand {
    static constexpr std::string_view FullName = "Qel.Lumo.Meta.Model.Commands.Cheats.GrantQuestCheatCommand";

    std::string QuestId;

    void Describe(Fields& fields) { fields("QuestId", QuestId); }
};

struct CompleteQuestCheatCommand : ICommand {
    static constexpr std::string_view FullName = "Qel.Lumo.Meta.Model.Commands.Cheats.CompleteQuestCheatCommand";

    std::string QuestId;

    void Describe(Fields& fields) { fields("QuestId", QuestId); }
};

struct LeaguesApplyMarksCheatCommand : ICommand {
    static constexpr std::string_view FullName = "Qel.Lumo.Meta.Model.Commands.Cheats.LeaguesApplyMarksCheatCommand";

    int MarksCount = 0;

    void Describe(Fields& fields) { fields("MarksCount", MarksCount); }
};

struct SetBattlesCountCommand : ICommand {
    static constexpr std::string_view FullName = "Qel.Lumo.Meta.Model.Commands.Cheats.SetBattlesCountCommand";

    // A plain int cannot tell 0 from "not given"; SetupPlayerCommand::SetBattlesCountTo can, being
    // a Maybe.
    int BattlesCount = 0;

    void Describe(Fields& fields) { fields("BattlesCount", BattlesCount); }
};

struct FinishSubscriptionCheatCommand : ICommand {
    static constexpr std::string_view FullName = "Qel.Lumo.Meta.Model.Commands.Cheats.FinishSubscriptionCheatCommand";
};

struct ForceMetaTutorCommand : ICommand {
    static constexpr std::string_view FullName = "Qel.Lumo.Meta.Model.Commands.Cheats.ForceMetaTutorCommand";
};

struct ResetOffersCheatCommand : ICommand {
    static constexpr std::string_view FullName = "Qel.Lumo.Meta.Model.Commands.ResetOffersCheatCommand";
};

/// Sets a whole player up at once.
struct SetupPlayerCommand : ICommand {
    static constexpr std::string_view FullName = "Qel.Lumo.Meta.Model.Commands.Cheats.SetupPlayerCommand";

    // The nested types form a tree: a DropTeam holds Characters, and a Character holds Weapons.
    // They are declared from the inside out because each list needs the name of its element type.
    struct Weapon {
        std::string Id;
        int Level = 0;

        void Describe(Fields& fields);
    };

    struct Character {
        std::string Id;
        int Level = 0;
        /// The branch to choose at each perk level.
        std::vector<int> Perks;
        std::vector<Weapon> Weapons;

        void Describe(Fields& fields);
    };

    struct DropTeam {
        std::string Faction;
        std::vector<Character> Characters;

        void Describe(Fields& fields);
    };

    // The amounts start at 0 and the flags at false, so a sender sets just the parts it wants.
    int GrantSoft = 0;
    int GrantHard = 0;
    int GrantVezavidExp = 0;
    int GrantHermitExp = 0;
    int GrantEmpyrealExp = 0;
    int GrantAllTokensInAmountOf = 0;
    bool FinishMetaTutor = false;
    bool SuppressLevelUpPopups = false;
    // Empty means that no count was given, which differs from a count of 0.
    Maybe<int> SetBattlesCountTo;
    std::vector<DropTeam> DropTeams;

    // Works on an existing command and returns nothing, so construct one first.
    void FillWithExampleValues();
    void Describe(Fields& fields);
};

} // namespace Qel::Lumo::Meta::Model
