/*
 * Shows one card for each robot added, with its weapons inside, and passes the clicks of four
 * buttons on as events. CustomInit must run before AddCharacter or CardsCount, since it finds the
 * container they use. Icons come from view descriptions on loaded scene objects and are kept in a
 * cache shared by robots and weapons.
 */
#include "client/lobby/shops/hangar_rebuild.h"

#include "client/gui/binding/button.h"
#include "client/gui/binding/controller_component.h"
#include "client/gui/core/resources_aggregator.h"
#include "client/screens/item_view_descriptions.h"

namespace Qel::Lumo::Client {

void GuiControllerHangarRebuildScreen::CustomInit() {
    _innerController = &CreateDefaultInnerController();
    Subscriptions().Redispatch(_innerController->Registry<GuiComponentButton>("backButton").OnClick, OnBackClick);
    Subscriptions().Redispatch(_innerController->Registry<GuiComponentButton>("toHangarButton").OnClick,
                               OnToHangarClick);
    Subscriptions().Redispatch(_innerController->Registry<GuiComponentButton>("removeLockedContentButton").OnClick,
                               OnRemoveLockedContentClick);
    Subscriptions().Redispatch(_innerController->Registry<GuiComponentButton>("buySubscriptionButton").OnClick,
                               OnBuySubscriptionClick);
    _container = &ViewModel().Container("cardsContainer");
}

void GuiControllerHangarRebuildScreen::AddCharacter(const Model::Character& character,
                                                    const std::vector<Model::Weapon>& weapons) {
    // The card is filled completely before it joins the list, so a missing icon description, which
    // throws, leaves neither half a card nor a used index behind.
    const SharedModels card = ModelComponentDictionaryComponentsContainer::NewItem();
    card->Image("characterIcon", GetRobotIcon(character));
    card->Bool("isCharacterRented", Model::RentableItemMixin::IsRented(character));
    ModelComponentDictionaryComponentsContainer& weaponsContainer = card->Container("weaponsContainer");
    for (std::size_t position = 0; position < weapons.size(); ++position) {
        const SharedModels entry = ModelComponentDictionaryComponentsContainer::NewItem();
        entry->Image("weaponIcon", GetWeaponIcon(weapons[position]));
        // Keyed by position and not by weapon, so two equal weapons each keep an entry.
        weaponsContainer.Model.Add(std::to_string(position), entry);
    }
    // Cards are keyed "0", "1" and so on in the order of the calls. The index only grows, so no
    // key comes twice.
    _container->Model.Add(std::to_string(_characterIndex), card);
    ++_characterIndex;
}

std::size_t GuiControllerHangarRebuildScreen::CardsCount() const {
    return _container->Model.Count();
}

Sprite GuiControllerHangarRebuildScreen::GetRobotIcon(const Model::Character& character) {
    return GetItemIcon<ViewCharacterDescription>(
        character.Id(), ResourcesPathUtils::MakeCharacterViewDescriptionPath(character.Description().Id.Value()),
        +[](const ViewCharacterDescription& description) { return description.CharacterIcon; });
}

Sprite GuiControllerHangarRebuildScreen::GetWeaponIcon(const Model::Weapon& weapon) {
    return GetItemIcon<WeaponViewDescription>(
        weapon.Id(), ResourcesPathUtils::MakeWeaponViewDescriptionPath(weapon.Description().Id.Value()),
        +[](const WeaponViewDescription& description) { return description.WeaponIcon; });
}

// The cache is keyed by the item's id, not its description, so two items of one kind each do the
// lookup once. The accessor picks the sprite from the description type, which lets robots and
// weapons share this code.
template <class TDescription>
Sprite GuiControllerHangarRebuildScreen::GetItemIcon(const Model::ItemId& id, const std::string& path,
                                                     Sprite (*spriteAccessor)(const TDescription&)) {
    if (const Sprite* cached = _iconsCache.Find(id)) {
        return *cached;
    }
    SceneObject& view = Resources().GetAsset<SceneObject>(path, ResourcesContextsMap::Lobby).Value();
    const TDescription* description = view.Find<TDescription>();
    if (!description) {
        throw InvalidOperationException(Format("{0} has no view description", path));
    }
    return _iconsCache.Add(id, spriteAccessor(*description));
}

} // namespace Qel::Lumo::Client
