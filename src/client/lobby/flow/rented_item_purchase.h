#pragma once

#include <functional>

#include "meta_engine/commons/either.h"
#include "meta_model/items/character.h"
#include "meta_model/items/weapon.h"

namespace Qel::Lumo::Client {

/// Buys a rented robot or weapon outright: the hangar's robot and weapon screens hand it the item, and it confirms,
/// pays and then runs the completion, which rebuilds the screen that asked. A lobby without it offers no buy-out.
class IRentedItemPurchaseController {
public:
    virtual ~IRentedItemPurchaseController() = default;

    /// `onPurchaseCompleted` runs once the buy command has ended, whatever its outcome.
    virtual void ShowPurchaseConfirmation(Engine::Either<Model::Character, Model::Weapon> item,
                                          std::function<void()> onPurchaseCompleted) = 0;
};

} // namespace Qel::Lumo::Client
