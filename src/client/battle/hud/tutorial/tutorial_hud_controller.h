#pragma once

#include <memory>
#include <vector>

#include "base/handle.h"
#include "ecs_world/fwd.h"
#include "shared/bots/tutorial_hud.h"
#include "shared/namespaces.h"

namespace Qel::Lumo::Client {

class GuiControllerBeaconsMatchInfo;
class GuiControllerHudWeaponGroup;
class GuiControllerMobileInputScreen;
class GuiControllerTutorialHudGuides;

/// Shows and hides the HUD's elements for the tutorial, and frees and blocks their input. The HUD's systems hand it
/// their screens as they open them, and keep them: a screen that they have closed is gone for it too. An element
/// whose screen is still to come is hidden then.
class TutorialHudController final : public IHudElementController {
public:
    explicit TutorialHudController(Contexts& contexts);

    /// The battle's own; null outside the tutorial.
    static TutorialHudController* Find(const Contexts& contexts);

    void SetWeaponGroup(std::shared_ptr<GuiControllerHudWeaponGroup> panel);
    void SetMobileInputScreen(std::shared_ptr<GuiControllerMobileInputScreen> screen);
    void SetBeaconsInfoScreen(std::shared_ptr<GuiControllerBeaconsMatchInfo> panel);
    void SetTutorialHudGuides(std::shared_ptr<GuiControllerTutorialHudGuides> guides) { _guides = std::move(guides); }

    void Show(HudElement element, bool withAnimation) override;
    void Hide(HudElement element) override;
    void ShowGuide(HudElement element) override;
    void HideGuide(HudElement element) override;

private:
    bool HasScreenFor(HudElement element) const;
    void RunDeferredHides();
    template <class Block>
    void BlockInput();
    /// While movement is hidden, the player's robot may not walk and the weapon panel shows no hint for walking.
    void BlockMovement();

    Contexts& _contexts;
    Handle<ClientEntity> _inputBlocks;
    std::weak_ptr<GuiControllerHudWeaponGroup> _weaponGroup;
    std::weak_ptr<GuiControllerMobileInputScreen> _mobileInputScreen;
    std::weak_ptr<GuiControllerBeaconsMatchInfo> _beaconsInfoScreen;
    std::weak_ptr<GuiControllerTutorialHudGuides> _guides;
    std::vector<HudElement> _deferredHides;
    bool _movementHidden = false;
};

} // namespace Qel::Lumo::Client
