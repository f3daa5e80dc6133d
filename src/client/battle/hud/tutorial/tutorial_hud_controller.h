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
/// their screens as they open them; an element whose screen is still to come, or closed until the next one, is hidden
/// then. It keeps no screen open: one that its system closes goes.
class TutorialHudController final : public IHudElementController {
public:
    explicit TutorialHudController(Contexts& contexts);

    /// The battle's own; null outside the tutorial.
    static TutorialHudController* Find(const Contexts& contexts);

    void SetWeaponGroup(const std::shared_ptr<GuiControllerHudWeaponGroup>& panel);
    void SetMobileInputScreen(const std::shared_ptr<GuiControllerMobileInputScreen>& screen);
    void SetBeaconsInfoScreen(const std::shared_ptr<GuiControllerBeaconsMatchInfo>& panel);
    void SetTutorialHudGuides(const std::shared_ptr<GuiControllerTutorialHudGuides>& guides) { _guides = guides; }

    void Show(HudElement element, bool withAnimation) override;
    void Hide(HudElement element) override;
    void ShowGuide(HudElement element) override;
    void HideGuide(HudElement element) override;

private:
    bool HasScreenFor(HudElement element) const;
    void RunDeferredHides();
    template <class Block>
    void BlockInput();

    Contexts& _contexts;
    Handle<ClientEntity> _inputBlocks;
    std::weak_ptr<GuiControllerHudWeaponGroup> _weaponGroup;
    std::weak_ptr<GuiControllerMobileInputScreen> _mobileInputScreen;
    std::weak_ptr<GuiControllerBeaconsMatchInfo> _beaconsInfoScreen;
    std::weak_ptr<GuiControllerTutorialHudGuides> _guides;
    std::vector<HudElement> _deferredHides;
};

} // namespace Qel::Lumo::Client
