#pragma once

#include "client/core/localization/localization_extensions.h"
#include "client/gui/binding/controller_component.h"

namespace Qel::Lumo::Meta::Model {
struct CharacterDescription;
}

namespace Qel::Lumo::Client {

/// Lists a robot's active and passive ability, as the items of "content".
class GuiControllerAbilityDescriptionsWidget final : public GuiControllerSubComponent {
public:
    void InitCharacter(const Lumo::Meta::Model::CharacterDescription& description);
    void AddAbility(AbilityType type, std::string_view nameKey, std::string_view descriptionKey, Sprite icon);

private:
    ModelComponentDictionaryComponentsContainer& _content = SubModel().Container("content");
};

} // namespace Qel::Lumo::Client
