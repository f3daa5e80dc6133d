#pragma once

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "client/core/observables/notifier_list.h"
#include "client/gui/binding/model_components.h"
#include "client/gui/binding/view_component.h"
#include "client/gui/binding/view_model.h"
#include "client/gui/core/gui_controller.h"
#include "client/scene/hud_system.h"
#include "ecs_world/fwd.h"
#include "platform/math/color.h"
#include "platform/scene/ref.h"
#include "shared/foundation/identities.h"
#include "shared/foundation/team.h"

namespace Qel::Platform {
class Image;
}

namespace Qel::Lumo::Client {

class GuiViewComponentSegmentedHpBar;
class IGuiManager;
struct HpBarUiData;

/// For each health segment of the boss, bottom first, who is credited with it as the player sees it: 0 the player's
/// team, 1 the other; other ids, such as -1 for nobody, as they are.
struct ModelComponentBossHpBarBackground final : ModelComponentBase {
    NotifierList<int> SegmentType;
};

/// Lays out one coloured background behind each segment of a health bar, by the segment's type.
class GuiViewComponentBossHpBarBackground final : public GuiViewComponentBase<ModelComponentBossHpBarBackground> {
public:
    int SegmentsCount() const { return std::max(Model().SegmentType.Count(), 1); }

private:
    void DescribeSettings(Fields& fields) override;
    void CustomInit() override;
    void PrepareSegments();
    void UpdateSegments();
    Color ColorOf(int type) const;

    std::map<int, Color> colorMap;
    Ref<GuiViewComponentSegmentedHpBar> hpBar;
    Ref<Image> sourceSegment;
    std::vector<Ref<Image>> _images;
    float _laidOutWidth = 0;
};

/// The boss's health bar: its name, its segments, the damage still to come, and whose each segment is.
class GuiControllerBossHealthHud final : public GuiControllerShooterBase<ModelsComponentContainer> {
public:
    void UpdateModel(Team playerTeam, bool isVisible, const HpBarUiData& data, const std::vector<int>& segments,
                     const std::string& bossName);
    void UpdateModel(bool isVisible);
    void SetSegments(Team playerTeam, const std::vector<int>& segments);
    /// From the player's side: ours 0, theirs 1.
    static int GetSegmentType(Team playerTeam, int segmentTeamIndex);

private:
    void CustomInit() override;

    ModelComponentBool* _visible = nullptr;
    ModelComponentSegmentedHpBar* _hpBar = nullptr;
    ModelComponentBossHpBarBackground* _background = nullptr;
    ModelComponentText* _bossName = nullptr;
};

/// Shows the bar while the boss is near, awake and can be hurt.
class BossHealthHudSystem final : public HudSystem {
public:
    BossHealthHudSystem(Contexts& contexts, IGuiManager& guiManager, RukActorId playerActorId);

private:
    void Update() override;
    void Close() override;

    Contexts& _contexts;
    IGuiManager& _guiManager;
    RukActorId _playerActorId;
    Group<ServerEntity>& _bosses;
    std::shared_ptr<GuiControllerBossHealthHud> _panel;
};

} // namespace Qel::Lumo::Client
