/*
 * Turns a character description into two display entries, active then passive: InitCharacter looks
 * up the text keys and icons in the lobby resources, and AddAbility translates the keys and stores
 * each finished entry under its ability type.
 */
#include "client/screens/ability_descriptions_widget.h"

#include "client/core/localization/localization_manager.h"
#include "client/core/settings/view_settings.h"
#include "client/gui/core/resources_aggregator.h"
#include "client/screens/item_view_descriptions.h"
#include "meta_model/items/descriptions.h"

namespace Qel::Lumo::Client {

void GuiControllerAbilityDescriptionsWidget::InitCharacter(const Lumo::Meta::Model::CharacterDescription& description) {
    const auto& ability = *Resources().GetCharacterViewDescription<ViewAbilityDescription>(description.Id.ToString(),
                                                                                           ResourcesContextsMap::Lobby);
    const auto factions = Resources().GetAsset<FactionsViewDescription>(FactionsViewDescription::AddressablePath,
                                                                        ResourcesContextsMap::Lobby);
    // Emptied first, so that a second call for another character replaces the two entries instead
    // of adding to them.
    _content.Model.Clear();
    AddAbility(AbilityType::Active, ability.KeyActiveAbilityName, ability.KeyActiveAbilityEffectLongDescription,
               ability.Icon);
    // The passive ability takes its icon from the character's faction, not from the ability
    // description; a character without a faction gets Vezavid's.
    AddAbility(AbilityType::Passive, ability.KeyPassiveAbilityName, ability.KeyPassiveAbilityDescription,
               factions.Value().GetIcon(description.Faction.GetOrElse(Lumo::Meta::Model::Faction::Vezavid)));
}

void GuiControllerAbilityDescriptionsWidget::AddAbility(AbilityType type, std::string_view nameKey,
                                                        std::string_view descriptionKey, Sprite icon) {
    const auto entry = std::make_shared<ModelsComponentContainer>();
    entry->Image("icon", std::move(icon));
    entry->Text("name", Localization().GetTranslate(nameKey));
    entry->Text("type", LocalizationExtensions::GetAbilityType(Localization(), type));
    entry->Text("description", Localization().GetTranslate(descriptionKey));
    entry->Bool("isPassive", type == AbilityType::Passive);
    // The type's text is the key, so the container has one place per ability type.
    _content.Model.Add(ToText(type), entry);
}

} // namespace Qel::Lumo::Client
