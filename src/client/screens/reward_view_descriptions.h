#pragma once

#include <map>

#include "meta_model/economy/rewards_container.h"
#include "meta_model/economy/shops/loot_box_description.h"
#include "platform/assets/content_types.h"
#include "platform/math/color.h"
#include "platform/scene/scene_component.h"
#include "platform/ui/sprite.h"
#include "shared/namespaces.h"

namespace Qel::Lumo::Client {

// What a reward looks like: named view components on asset objects, found for a reward by the id of its container,
// by its kind, or as a fallback, in the order that one progression view description gives.

namespace ViewDescriptionsConstants::Parameters {
inline constexpr const char* ParamName = "name";
inline constexpr const char* ParamImage = "image";
inline constexpr const char* ParamImageColor = "imageColor";
inline constexpr const char* ParamColor = "color";
inline constexpr const char* ParamShortDescription = "shortDescription";
inline constexpr const char* ParamLongDescription = "longDescription";
inline constexpr const char* ParamCustomCountLocalization = "countCustomLocalizationKey";
inline constexpr const char* Rarity = "rarity";
} // namespace ViewDescriptionsConstants::Parameters

/// One named look of a reward, found by its `id`.
class ViewDescriptionComponent : public SceneComponent {
public:
    std::string id;

    void Describe(Fields& fields) override { fields.Required("id", id); }
};

/// As a rule a text's key.
struct ViewTextComponent final : ViewDescriptionComponent {
    std::string text;
    void Describe(Fields& fields) override;
};

struct ViewImageComponent final : ViewDescriptionComponent {
    Sprite image;
    void Describe(Fields& fields) override;
};

struct ViewColorComponent final : ViewDescriptionComponent {
    Color color = Color::White;
    void Describe(Fields& fields) override;
};

struct ViewRarityComponent final : ViewDescriptionComponent {
    Model::Rarity Rarity = Model::Rarity::None;
    void Describe(Fields& fields) override;
};

/// The view components on its own object, by id. Two with one id are refused on the first look.
class ViewDescriptionEntity final : public SceneComponent {
public:
    const std::map<std::string, ViewDescriptionComponent*>& Components() const;

private:
    mutable std::map<std::string, ViewDescriptionComponent*> _components;
    mutable bool _built = false;
};

/// Finds the look of a reward.
class ViewRewardResolver : public SceneComponent {
public:
    /// Throws for a component of another kind under that name.
    template <std::derived_from<ViewDescriptionComponent> T>
    const T* TryGet(std::string_view componentName, const Model::RewardsContainer* rewardsContainer,
                    const Model::RewardThing* rewardItem) const {
        return Cast<T>(TryGetAny(componentName, rewardsContainer, rewardItem), componentName);
    }

    const ViewDescriptionComponent* TryGetAny(std::string_view componentName,
                                              const Model::RewardsContainer* rewardsContainer,
                                              const Model::RewardThing* rewardItem) const;

    template <class T>
    static const T* Cast(const ViewDescriptionComponent* component, std::string_view componentName) {
        if (!component) {
            return nullptr;
        }
        const auto* typed = dynamic_cast<const T*>(component);
        if (!typed) {
            ThrowWrongKind(componentName);
        }
        return typed;
    }

protected:
    virtual const ViewDescriptionEntity* FindEntity(const Model::RewardsContainer* rewardsContainer,
                                                    const Model::RewardThing* rewardItem) const = 0;

private:
    [[noreturn]] static void ThrowWrongKind(std::string_view componentName);
};

/// One key of a resolver's list and its look. Of two with one key the later wins.
struct ViewDescriptionEntry {
    std::string key;
    Ref<ViewDescriptionEntity> entity;

    void Describe(Fields& fields);
};

/// By the id of the rewards container.
class IdRewardViewResolver final : public ViewRewardResolver {
public:
    void Describe(Fields& fields) override;
    void OnLoaded() override;

private:
    const ViewDescriptionEntity* FindEntity(const Model::RewardsContainer* rewardsContainer,
                                            const Model::RewardThing* rewardItem) const override;

    std::vector<ViewDescriptionEntry> _rewards;
    std::map<std::string, const ViewDescriptionEntity*> _byId;
};

/// By the kind of the reward thing: currencies, robots, weapons, game modes and slots by a key, the faction token and
/// experience with one look each. Subscriptions and blanks are not found here.
class RewardTypeViewResolver final : public ViewRewardResolver {
public:
    void Describe(Fields& fields) override;
    void OnLoaded() override;

private:
    using Table = std::map<std::string, const ViewDescriptionEntity*>;

    const ViewDescriptionEntity* FindEntity(const Model::RewardsContainer* rewardsContainer,
                                            const Model::RewardThing* rewardItem) const override;
    static const ViewDescriptionEntity* Lookup(const Table& table, const std::string& key);

    std::vector<ViewDescriptionEntry> _currency;
    std::vector<ViewDescriptionEntry> _characterUnlock;
    std::vector<ViewDescriptionEntry> _weaponUnlock;
    std::vector<ViewDescriptionEntry> _gameModeUnlock;
    std::vector<ViewDescriptionEntry> _slotUnlock;
    Ref<ViewDescriptionEntity> _factionUnlock;
    Ref<ViewDescriptionEntity> _exp;
    Table _currencies, _characters, _weapons, _gameModes, _slots;
};

/// One look for any reward.
class PersistentViewResolver final : public ViewRewardResolver {
public:
    void Describe(Fields& fields) override { fields.Required("entity", _entity); }

private:
    const ViewDescriptionEntity* FindEntity(const Model::RewardsContainer*, const Model::RewardThing*) const override {
        return _entity.Get();
    }

    Ref<ViewDescriptionEntity> _entity;
};

/// Asks its resolvers in order; the first that knows the reward answers.
class IProgressionViewDescription {
public:
    virtual ~IProgressionViewDescription() = default;

    virtual const ViewDescriptionComponent* TryGetAny(std::string_view componentName,
                                                      const Model::RewardsContainer* rewardsContainer,
                                                      const Model::RewardThing* rewardItem) const = 0;
    /// The container's own look first; without it, the waterfall's unless `withoutFallback`.
    virtual const ViewDescriptionComponent* TryGetAnyForContainer(std::string_view componentName,
                                                                  const Model::RewardsContainer* rewardsContainer,
                                                                  const Model::RewardThing* rewardItem,
                                                                  bool withoutFallback) const = 0;

    template <std::derived_from<ViewDescriptionComponent> T>
    const T* TryGetViewDescriptionParam(std::string_view componentName, const Model::RewardsContainer* container,
                                        const Model::RewardThing* item) const {
        return ViewRewardResolver::Cast<T>(TryGetAny(componentName, container, item), componentName);
    }
    template <std::derived_from<ViewDescriptionComponent> T>
    const T* TryGetViewDescriptionParamForContainer(std::string_view componentName,
                                                    const Model::RewardsContainer* container,
                                                    const Model::RewardThing* item, bool withoutFallback) const {
        return ViewRewardResolver::Cast<T>(TryGetAnyForContainer(componentName, container, item, withoutFallback),
                                           componentName);
    }
    /// Throws when no resolver knows it.
    template <std::derived_from<ViewDescriptionComponent> T>
    const T& GetViewDescriptionParam(std::string_view componentName, const Model::RewardsContainer* container,
                                     const Model::RewardThing* item) const {
        const T* found = TryGetViewDescriptionParam<T>(componentName, container, item);
        if (!found) {
            ThrowUnresolved(componentName, container, item);
        }
        return *found;
    }
    template <std::derived_from<ViewDescriptionComponent> T>
    const T& GetViewDescriptionParamForContainer(std::string_view componentName,
                                                 const Model::RewardsContainer* container,
                                                 const Model::RewardThing* item) const {
        const T* found = TryGetViewDescriptionParamForContainer<T>(componentName, container, item, false);
        if (!found) {
            ThrowUnresolved(componentName, container, item);
        }
        return *found;
    }

private:
    [[noreturn]] void ThrowUnresolved(std::string_view componentName, const Model::RewardsContainer* container,
                                      const Model::RewardThing* item) const;
};

class ProgressionViewDescription final : public SceneComponent, public IProgressionViewDescription {
public:
    static constexpr const char* AddressablePath = "progressions/account_progression_reward_config";

    const ViewDescriptionComponent* TryGetAny(std::string_view componentName,
                                              const Model::RewardsContainer* rewardsContainer,
                                              const Model::RewardThing* rewardItem) const override;
    const ViewDescriptionComponent* TryGetAnyForContainer(std::string_view componentName,
                                                          const Model::RewardsContainer* rewardsContainer,
                                                          const Model::RewardThing* rewardItem,
                                                          bool withoutFallback) const override;

    void Describe(Fields& fields) override { fields.Required("waterfall", _waterfall); }

private:
    std::vector<Ref<ViewRewardResolver>> _waterfall;
    mutable const ViewRewardResolver* _containerRewardResolver = nullptr;
};

void AddRewardViewContent(ContentTypes& types);

} // namespace Qel::Lumo::Client
