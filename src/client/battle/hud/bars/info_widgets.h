#pragma once

#include "client/battle/hud/bars/hp_bar_processors.h"
#include "client/battle/hud/bars/marker_shelters.h"
#include "client/battle/hud/shown_value.h"
#include "shared/bots/visibility_components.h"
#include "shared/foundation/team.h"

namespace Qel::Lumo::Client {

class ILocalizationManager;

/// The pictures of a robot and of its ability.
class RobotIcons {
public:
    explicit RobotIcons(ModelsComponentContainer& model)
        : _character(model.Image("characterIcon")), _ability(model.Image("abilityIcon")) {}

    /// What is no robot has none, and gives false.
    bool Show(const ClientEntity& entity, IResourceContextManager& resources);

private:
    ModelComponentImage& _character;
    ModelComponentImage& _ability;
};

/// Base of the widgets that follow an entity over the screen and carry its bars.
class GuiInfoWidget {
public:
    /// Where the widget goes while its entity is behind the camera.
    static constexpr Vector3 HidePosition{0, 10000, 0};

    virtual ~GuiInfoWidget() = default;

    const SharedModels& ComponentContainer() const { return _model; }
    /// The subject's observer is the watched robot. The widget itself waits for `MoveOnScreen`, so that one that
    /// is laid out apart from the others moves only once a frame.
    void Sync(const HpBarSubject& subject);
    /// Where the entity is, in pixels from the bottom left, with the depth in metres; behind the camera, far off
    /// screen.
    Vector3 ScreenPoint() const { return _screenPoint; }
    void MoveOnScreen(Vector3 position) { _screenPosition.Value.Set(position); }
    /// Its bars show the next values as those of a widget just made would.
    void RenewBars() { _bars.Renew(); }

protected:
    GuiInfoWidget(Union relation, IResourceContextManager& resources);

    HpBars& Bars() { return _bars; }
    bool IsFocused() const { return _focused.Shown(); }

private:
    virtual void SyncDetails(const HpBarSubject& subject) = 0;

    SharedModels _model = std::make_shared<ModelsComponentContainer>();
    Union _union;
    HpBars _bars;
    ModelComponentVector3& _screenPosition = _model->Registry<ModelComponentVector3>("screenPosition");
    Vector3 _screenPoint = HidePosition;
    ShownValue<ModelComponentBool> _inRange{_model->Bool("inRange")};
    ShownValue<ModelComponentBool> _focused{_model->Bool("focused")};
    ShownValue<ModelComponentBool> _focusedAndVisible{_model->Bool("focusedAndVisible")};
};

/// Over a robot or a turret: also its name, its distance and its icons.
class GuiPlayerInfoWidget final : public GuiInfoWidget {
public:
    GuiPlayerInfoWidget(const ClientEntity& entity, const std::string& name, Union relation,
                        IResourceContextManager& resources);

private:
    void SyncDetails(const HpBarSubject& subject) override;

    NumberText _distance{*ComponentContainer(), "distance"};
    ShownValue<ModelComponentBool> _iconAndFocused{ComponentContainer()->Bool("iconAndFocused")};
    bool _hasIcon;
};

/// Over a healing station: also how much it can still heal.
class GuiHealingStationInfoWidget final : public GuiInfoWidget {
public:
    GuiHealingStationInfoWidget(Union relation, IResourceContextManager& resources)
        : GuiInfoWidget(relation, resources) {}

private:
    void SyncDetails(const HpBarSubject& subject) override;

    ModelComponentFloat& _unionPoolAmount = ComponentContainer()->Float("unionPoolAmount");
    ModelComponentFloat& _enemyPoolAmount = ComponentContainer()->Float("enemyPoolAmount");
};

/// Keeps one widget over every entity with a marker of its type that the player's team sees.
class GuiControllerComponentPlayersInfo {
public:
    GuiControllerComponentPlayersInfo(ModelComponentDictionaryComponentsContainer& model,
                                      VisibilityMarkerTypes markerType, IResourceContextManager& resources,
                                      const ILocalizationManager& localization)
        : _model(model), _markerType(markerType), _resources(resources), _localization(localization) {}

    /// `myCharacter`, the watched robot, gets none.
    void UpdateEntities(const Contexts& contexts, const ClientEntity& myCharacter, const Group<ClientEntity>& marked,
                        Maybe<Team> myTeam);
    /// Moves every widget off the screen, where it waits for the next update: while the watched player has no robot.
    void ParkAllEntities();
    /// While the screen is hidden: the widgets that wait show their bars anew, as those made for the next robot would.
    void RenewAllBars();

private:
    struct Entry {
        std::unique_ptr<GuiInfoWidget> widget;
        bool isSeen = false;
    };

    std::unique_ptr<GuiInfoWidget> CreateWidget(const HpBarSubject& subject, Maybe<Team> myTeam) const;
    /// Lifts the markers that would cover a nearer one's, so that names and distances never lie on each other, and
    /// keeps them out of the shelters and within the sides of the screen, of that size in pixels.
    void SpreadApart(Vector2 screen, MarkerShelters* shelters);

    ModelComponentDictionaryComponentsContainer& _model;
    VisibilityMarkerTypes _markerType;
    IResourceContextManager& _resources;
    const ILocalizationManager& _localization;
    std::map<RukEntityId, Entry> _entries;
    /// What `SpreadApart` works with, kept from frame to frame.
    std::vector<GuiInfoWidget*> _shown;
    std::vector<Vector3> _points;
    std::vector<Vector3> _placed;
};

/// The robot that is aimed at, in detail and at a fixed place.
class GuiTargetPlayerInfoWidget {
public:
    GuiTargetPlayerInfoWidget(ModelsComponentContainer& model, IResourceContextManager& resources,
                              const ILocalizationManager& localization);

    void Sync(const Contexts& contexts, const ClientEntity& character);
    void Hide();
    /// Hides it, and the next target's bars show as those of a widget just made would.
    void Renew();

private:
    IResourceContextManager& _resources;
    const ILocalizationManager& _localization;
    ModelComponentText& _nickName;
    ModelComponentBool& _inRange;
    ModelComponentBool& _active;
    RobotIcons _icons;
    HpBars _bars;
    Maybe<RukEntityId> _lastTargetId;
};

} // namespace Qel::Lumo::Client
