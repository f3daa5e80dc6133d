#pragma once

#include <vector>

#include "base/ordered_map.h"
#include "client/gui/binding/view_model.h"
#include "client/gui/core/gui_controller.h"
#include "meta_model/items/character.h"
#include "meta_model/items/weapon.h"

namespace Qel::Lumo::Client {

class GuiControllersComponentContainer;

/// Lists the drop-team robots that carry rented content, one card a robot with its rented weapons, and offers the
/// ways out: remove it all, buy a subscription, go to the hangar or go back.
class GuiControllerHangarRebuildScreen final : public GuiControllerShooterBase<ModelsComponentContainer> {
public:
    /// The list is read during the call.
    void AddCharacter(const Model::Character& character, const std::vector<Model::Weapon>& weapons);
    /// Each looks an item's icon up once for the life of the screen.
    Sprite GetRobotIcon(const Model::Character& character);
    Sprite GetWeaponIcon(const Model::Weapon& weapon);

    std::size_t CardsCount() const;

    GameEvent<> OnBackClick;
    GameEvent<> OnToHangarClick;
    GameEvent<> OnRemoveLockedContentClick;
    GameEvent<> OnBuySubscriptionClick;

private:
    void CustomInit() override;
    template <class TDescription>
    Sprite GetItemIcon(const Model::ItemId& id, const std::string& path, Sprite (*spriteAccessor)(const TDescription&));

    OrderedMap<Model::ItemId, Sprite> _iconsCache;
    GuiControllersComponentContainer* _innerController = nullptr;
    ModelComponentDictionaryComponentsContainer* _container = nullptr;
    int _characterIndex = 0;
};

} // namespace Qel::Lumo::Client
