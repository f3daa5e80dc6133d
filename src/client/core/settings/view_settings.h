/*
 * Holds what screens need to draw currencies, classes, rarities, leagues and factions, along with
 * a few limits and scene lists. Each record pairs a constant path with plain fields and a
 * `Describe` that names those fields. Lookups treat a missing entry in different ways: `Get`
 * throws, `TryGet` gives an empty result, and the rarity and faction getters log and fall back.
 * Most records call their path `AddressablePath`, but those for squads, recent teammates and scene
 * lists call it `Path`.
 */
#pragma once

#include <map>
#include <string>
#include <vector>

#include "base/ordered_map.h"
#include "meta_model/economy/shops/loot_box_description.h"
#include "meta_model/items/upgrade_tokens.h"
#include "platform/assets/content_types.h"
#include "platform/math/color.h"
#include "platform/ui/sprite.h"
#include "shared/foundation/faction_type.h"
#include "shared/foundation/resource_paths.h"

namespace Qel::Lumo::Client {

// The icons and colours by which screens show the game's things. A `Get` of what is not listed throws.

struct CharacterClassIconSettings final : ContentRecord {
    static constexpr const char* AddressablePath = "Settings/CharacterClassIconSettings";

    OrderedMap<GameplayType, Sprite> icons;

    // The reference leads into `icons`, so it must not outlive the record or the entry.
    const Sprite& Get(GameplayType type) const { return icons.at(type); }
    void Describe(Fields& fields) override;
};

struct WeaponClassIconSettings final : ContentRecord {
    static constexpr const char* AddressablePath = "Settings/WeaponClassIconSettings";

    OrderedMap<WeaponClass, Sprite> icons;

    const Sprite& Get(WeaponClass type) const { return icons.at(type); }
    void Describe(Fields& fields) override;
};

// Every lookup uses the currency's name as the key. `Get` and `GetColor` go through
// `GetDescription` and throw for an unlisted currency; `TryGet` goes through `TryGetDescription`
// and comes back empty.
struct CurrencyIconsSettings final : ContentRecord {
    static constexpr const char* AddressablePath = "Settings/CurrencyIconsSettings";

    struct CurrencyDescription {
        Sprite icon;
        Color color = Color::White;

        void Describe(Fields& fields);
    };

    // Uses the map's default comparison, not the `IgnoreCase` of the token icons, so spell the
    // keys just as `Currency::Name` gives them.
    OrderedMap<std::string, CurrencyDescription> icons;
    /// Of a price that the player cannot pay.
    Color NotEnoughColor = Color::White;

    const CurrencyDescription& GetDescription(const Engine::Currency& currency) const {
        return icons.at(currency.Name());
    }
    const Sprite& Get(const Engine::Currency& currency) const { return GetDescription(currency).icon; }
    Color GetColor(const Engine::Currency& currency) const { return GetDescription(currency).color; }
    Maybe<CurrencyDescription> TryGetDescription(const Engine::Currency& currency) const {
        return FindBy(icons, currency.Name());
    }
    // An empty `Maybe` stays empty through `Map`. A listed currency with a blank icon still gives
    // a value, namely the blank sprite, so having a value does not prove that there is a picture.
    Maybe<Sprite> TryGet(const Engine::Currency& currency) const {
        return TryGetDescription(currency).Map(&CurrencyDescription::icon);
    }
    void Describe(Fields& fields) override;
};

struct TokenIconsSettings final : ContentRecord {
    static constexpr const char* AddressablePath = "Settings/TokenIconsSettings";

    Color StatupColor = Color::White;
    Color PerkColor = Color::White;
    Color UltimateColor = Color::White;
    // With `IgnoreCase`, a token named "Perk" finds an entry written "perk". Two keys that differ
    // only in case count as one.
    OrderedMap<std::string, Sprite, Text::IgnoreCase, Text::IgnoreCase> icons;

    /// No picture for a token that is not listed.
    Sprite TryGet(const Engine::Currency& currency) const { return FindBy(icons, currency.Name()).GetOrElse(Sprite()); }
    // Depends on the kind of upgrade alone, not on the token, and throws for a kind other than the
    // three that have a colour above.
    Color GetColor(Model::UpgradeKind upgradeKind) const;
    void Describe(Fields& fields) override;
};

struct RaritySettings final : ContentRecord {
    static constexpr const char* AddressablePath = "Settings/RaritySettings";

    // Need not list every rarity, since `GetRarityColor` copes with a gap. Code that reads the map
    // directly has to do so itself.
    OrderedMap<Model::Rarity, Color> colors;

    /// A missing colour is logged, and shows as white.
    Color GetRarityColor(Model::Rarity rarity) const;
    void Describe(Fields& fields) override;
};

struct QuestSettings final : ContentRecord {
    static constexpr const char* AddressablePath = "Settings/QuestSettings";

    /// Of a quest that belongs to no faction.
    Color GeneralQuestsColor = Color::White;

    void Describe(Fields& fields) override;
};

/// The picture of each league, by its id in any case.
struct GuiLeaguesSettings final : ContentRecord {
    static constexpr const char* AddressablePath = "Settings/LeaguesSettings";

    OrderedMap<std::string, Sprite, Text::IgnoreCase, Text::IgnoreCase> leaguesIcons;
    Color WinColor = Color::White;
    Color DrawColor = Color::White;
    Color DefeatColor = Color::White;

    // Hands out the whole map, so the caller does the lookup and decides what an unlisted league
    // means.
    const OrderedMap<std::string, Sprite, Text::IgnoreCase, Text::IgnoreCase>& Icons() const { return leaguesIcons; }
    void Describe(Fields& fields) override;
};

struct HpBarSettings final : ContentRecord {
    static constexpr const char* AddressablePath = "Settings/HpBarSettings";

    Color hpNormalTextColor = Color::White;
    Color hpExtraTextColor = Color::White; ///< While there is extra health.

    void Describe(Fields& fields) override;
};

/// A faction that is not listed is logged, and shows as nothing.
struct FactionsViewDescription final : ContentRecord {
    static constexpr const char* AddressablePath = "faction/factions_view_description";

    struct FactionSettings {
        // An entry whose faction is never filled in counts as Vezavid, and would be found for it
        // if it came first.
        FactionType type = FactionType::Vezavid;
        Color color = Color::Clear;
        Sprite icon;
        Sprite highResIcon;

        void Describe(Fields& fields);
    };

    // Searched from the front, so order matters only between entries of the same type. Adding or
    // removing entries can invalidate pointers got from `TryGetFactionSettings`.
    std::vector<FactionSettings> factions;

    // Null when the faction is not listed, and without a log entry, which suits a caller that only
    // wants to know. The three getters below do log.
    const FactionSettings* TryGetFactionSettings(Model::Faction faction) const;
    Color GetColor(Model::Faction faction) const;
    Sprite GetIcon(Model::Faction faction) const;
    Sprite GetHighResIcon(Model::Faction faction) const;
    void Describe(Fields& fields) override;
};

/// The size of a squad and how long its invitations last.
struct SquadsSettings final : ContentRecord {
    static constexpr const char* Path = "Settings/SquadsSettings";

    // Zero until the content fills it in, as are the durations below.
    int MaxMembers = 0;

    // Worked out anew at each call from the seconds below, fractions included: 2.5 stands for two
    // and a half seconds.
    TimeSpan IncomeInviteTimeout() const { return TimeSpan::FromSeconds(_incomeInviteTimeoutSeconds); }
    TimeSpan OutcomeInviteTimeout() const { return TimeSpan::FromSeconds(_outcomeInviteTimeoutSeconds); }
    TimeSpan CheckSquadPeriod() const { return TimeSpan::FromSeconds(_checkSquadPeriodSeconds); }
    TimeSpan GoToMatchMakingQueueTimeout() const { return TimeSpan::FromSeconds(_goToMatchMakingQueueTimeoutSeconds); }
    void Describe(Fields& fields) override;

private:
    // Private, so that other code gets a `TimeSpan` and cannot mistake the unit.
    float _incomeInviteTimeoutSeconds = 0;
    float _outcomeInviteTimeoutSeconds = 0;
    float _checkSquadPeriodSeconds = 0;
    float _goToMatchMakingQueueTimeoutSeconds = 0;
};

struct RecentTeammatesSettings final : ContentRecord {
    static constexpr const char* Path = "Settings/RecentTeammatesSettings";

    // Unsigned, unlike `SquadsSettings::MaxMembers`, so take care when subtracting from it or
    // comparing it with an `int`.
    std::size_t MaxSavedTeammates = 0;

    void Describe(Fields& fields) override;
};

/// The scenes that developer tools offer.
struct SceneListSettings final : ContentRecord {
    static constexpr const char* Path = "Settings/SceneListSettings";

    std::vector<std::string> battleSceneList;
    std::vector<std::string> systemSceneList;

    void Describe(Fields& fields) override;
};

} // namespace Qel::Lumo::Client
