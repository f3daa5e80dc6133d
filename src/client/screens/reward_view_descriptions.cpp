/*
 * Resolves a component name and a reward, given as a container and a reward thing, to a view
 * component on an asset object. A resolver picks an entity through FindEntity, then looks the name
 * up among that entity's components. ProgressionViewDescription tries its resolvers in order,
 * taking null as "not found here". Keyed resolvers fill their tables in OnLoaded, so key lookups
 * find nothing before it has run.
 */
#include "client/screens/reward_view_descriptions.h"

#include "base/exceptions.h"
#include "base/format.h"
#include "platform/assets/content_types.h"
#include "platform/scene/scene_object.h"

namespace Qel::Lumo::Client {
namespace {

// Runs once per component kind on the same map, so ids must be unique across kinds too: a text and
// an image both called "name" on one object throw here.
template <class T>
void Gather(const SceneObject& object, std::map<std::string, ViewDescriptionComponent*>& components) {
    for (T* component : object.FindAll<T>()) {
        if (!components.emplace(component->id, component).second) {
            throw ArgumentException(Format("{0}: two view components are named '{1}'", object.Name(), component->id));
        }
    }
}

// Clearing first leaves no stale keys after another load. A later entry replaces an earlier one
// with the same key: a to X, then a to Y, ends as a to Y. The table doesn't own the entities.
void Fill(const std::vector<ViewDescriptionEntry>& entries,
          std::map<std::string, const ViewDescriptionEntity*>& table) {
    table.clear();
    for (const ViewDescriptionEntry& entry : entries) {
        table[entry.key] = entry.entity.Get();
    }
}

// In the order of the variant's kinds.
constexpr const char* RewardThingNames[] = {
    "RewardThingCurrency",     "RewardThingFactionExp",     "RewardThingCharacterUnlock",
    "RewardThingWeaponUnlock", "RewardThingGameModeUnlock", "RewardThingDropTeamSlotUnlock",
    "RewardThingNothing",      "FakePremiumRewardThing",    "RewardThingFactionUnlockToken",
    "RewardThingSubscription"};
// Compares only the counts, so it catches a kind added without its name, but reordering the
// variant still compiles and makes NameOf report the wrong kind.
static_assert(std::size(RewardThingNames) == std::variant_size_v<Model::RewardThing>);

// The variant's index is the position in the name table, so index 0 gives RewardThingCurrency.
std::string NameOf(const Model::RewardThing* item) {
    return item ? RewardThingNames[item->index()] : "null";
}

} // namespace

// The base call reads the required id, under which Components files this component; the sibling
// kinds do the same.
void ViewTextComponent::Describe(Fields& fields) {
    ViewDescriptionComponent::Describe(fields);
    fields("text", text);
}

void ViewImageComponent::Describe(Fields& fields) {
    ViewDescriptionComponent::Describe(fields);
    fields("image", image);
}

void ViewColorComponent::Describe(Fields& fields) {
    ViewDescriptionComponent::Describe(fields);
    fields("color", color);
}

void ViewRarityComponent::Describe(Fields& fields) {
    ViewDescriptionComponent::Describe(fields);
    fields("rarity", Rarity);
}

// Gathers on the first call and caches the result, so components added to the object afterwards
// are not seen.
const std::map<std::string, ViewDescriptionComponent*>& ViewDescriptionEntity::Components() const {
    if (!_built) {
        // Filled locally and moved over only when complete: if a duplicate id throws, _built stays
        // false and the next call throws again instead of serving half a map.
        std::map<std::string, ViewDescriptionComponent*> components;
        Gather<ViewTextComponent>(Object(), components);
        Gather<ViewImageComponent>(Object(), components);
        Gather<ViewColorComponent>(Object(), components);
        Gather<ViewRarityComponent>(Object(), components);
        _components = std::move(components);
        _built = true;
    }
    return _components;
}

// Null means either that the reward has no entity here or that its entity lacks this name; callers
// can't tell which.
const ViewDescriptionComponent* ViewRewardResolver::TryGetAny(std::string_view componentName,
                                                              const Model::RewardsContainer* rewardsContainer,
                                                              const Model::RewardThing* rewardItem) const {
    const ViewDescriptionEntity* entity = FindEntity(rewardsContainer, rewardItem);
    if (!entity) {
        return nullptr;
    }
    const auto& components = entity->Components();
    const auto found = components.find(std::string(componentName));
    return found != components.end() ? found->second : nullptr;
}

void ViewRewardResolver::ThrowWrongKind(std::string_view componentName) {
    throw InvalidCastException(Format("The view component '{0}' is of another kind", componentName));
}

void ViewDescriptionEntry::Describe(Fields& fields) {
    fields.Required("key", key);
    fields.Required("entity", entity);
}

void IdRewardViewResolver::Describe(Fields& fields) {
    fields("rewards", _rewards);
}

void IdRewardViewResolver::OnLoaded() {
    Fill(_rewards, _byId);
}

// Ignores the reward thing, so all things in one container share its look.
const ViewDescriptionEntity* IdRewardViewResolver::FindEntity(const Model::RewardsContainer* rewardsContainer,
                                                              const Model::RewardThing*) const {
    if (!rewardsContainer) {
        return nullptr;
    }
    const auto found = _byId.find(rewardsContainer->Id);
    return found != _byId.end() ? found->second : nullptr;
}

void RewardTypeViewResolver::Describe(Fields& fields) {
    fields("currency", _currency);
    fields("characterUnlock", _characterUnlock);
    fields("weaponUnlock", _weaponUnlock);
    fields("gameModeUnlock", _gameModeUnlock);
    fields("slotUnlock", _slotUnlock);
    fields("factionUnlock", _factionUnlock);
    fields("exp", _exp);
}

void RewardTypeViewResolver::OnLoaded() {
    Fill(_currency, _currencies);
    Fill(_characterUnlock, _characters);
    Fill(_weaponUnlock, _weapons);
    Fill(_gameModeUnlock, _gameModes);
    Fill(_slotUnlock, _slots);
}

const ViewDescriptionEntity* RewardTypeViewResolver::Lookup(const Table& table, const std::string& key) {
    const auto found = table.find(key);
    return found != table.end() ? found->second : nullptr;
}

// Ignores the container. The key comes from the thing itself, and a slot's key is only its
// faction, so all slot unlocks of one faction look the same.
const ViewDescriptionEntity* RewardTypeViewResolver::FindEntity(const Model::RewardsContainer*,
                                                                const Model::RewardThing* rewardItem) const {
    if (!rewardItem) {
        return nullptr;
    }
    return std::visit(
        [this](const auto& thing) -> const ViewDescriptionEntity* {
            using T = std::decay_t<decltype(thing)>;
            if constexpr (std::is_same_v<T, Model::RewardThingCurrency>) {
                return Lookup(_currencies, thing.Currency.Name());
            } else if constexpr (std::is_same_v<T, Model::RewardThingCharacterUnlock>) {
                return Lookup(_characters, thing.Id.ToString());
            } else if constexpr (std::is_same_v<T, Model::RewardThingWeaponUnlock>) {
                return Lookup(_weapons, thing.Id.ToString());
            } else if constexpr (std::is_same_v<T, Model::RewardThingGameModeUnlock>) {
                return Lookup(_gameModes, thing.GameMode.Code());
            } else if constexpr (std::is_same_v<T, Model::RewardThingDropTeamSlotUnlock>) {
                return Lookup(_slots, thing.Faction.Name());
            } else if constexpr (std::is_same_v<T, Model::RewardThingFactionUnlockToken>) {
                return _factionUnlock.Get();
            } else if constexpr (std::is_same_v<T, Model::RewardThingFactionExp>) {
                return _exp.Get();
            } else {
                // Taken by RewardThingNothing, FakePremiumRewardThing and RewardThingSubscription.
                // A kind newly added to the variant also lands here without a compile error.
                return nullptr;
            }
        },
        *rewardItem);
}

// Ends both throwing getters; a null container or item is printed as "null" rather than
// dereferenced.
void IProgressionViewDescription::ThrowUnresolved(std::string_view componentName,
                                                  const Model::RewardsContainer* container,
                                                  const Model::RewardThing* item) const {
    throw InvalidOperationException(Format(
        "{0}. Can't resolve componentName: {1}, reward container: {2}. RewardThing: {3}", "ProgressionViewDescription",
        componentName, container ? container->Id : std::string("null"), NameOf(item)));
}

// The search goes by component name, not by reward: if the first matching entity has an image but
// no color, the color comes from a later resolver. The kind isn't checked here, so a component of
// the wrong kind ends the search and Cast then throws.
const ViewDescriptionComponent* ProgressionViewDescription::TryGetAny(std::string_view componentName,
                                                                      const Model::RewardsContainer* rewardsContainer,
                                                                      const Model::RewardThing* rewardItem) const {
    for (const Ref<ViewRewardResolver>& resolver : _waterfall) {
        if (const ViewDescriptionComponent* found = resolver->TryGetAny(componentName, rewardsContainer, rewardItem)) {
            return found;
        }
    }
    return nullptr;
}

const ViewDescriptionComponent*
ProgressionViewDescription::TryGetAnyForContainer(std::string_view componentName,
                                                  const Model::RewardsContainer* rewardsContainer,
                                                  const Model::RewardThing* rewardItem, bool withoutFallback) const {
    // The first IdRewardViewResolver in the waterfall is remembered on first use; further ones are
    // reached only through the fallback. Having none throws even when a fallback is allowed.
    if (!_containerRewardResolver) {
        for (const Ref<ViewRewardResolver>& resolver : _waterfall) {
            if (const auto* byId = dynamic_cast<const IdRewardViewResolver*>(resolver.Get())) {
                _containerRewardResolver = byId;
                break;
            }
        }
        if (!_containerRewardResolver) {
            throw InvalidOperationException(Object().Name() + ": the waterfall has no resolver by container id");
        }
    }
    if (const ViewDescriptionComponent* found =
            _containerRewardResolver->TryGetAny(componentName, rewardsContainer, rewardItem)) {
        return found;
    }
    // The fallback walks the whole waterfall, so the id resolver is asked again at its own place
    // in the order.
    return withoutFallback ? nullptr : TryGetAny(componentName, rewardsContainer, rewardItem);
}

// ViewDescriptionEntry has no line here because it is read as part of its resolver's list.
void AddRewardViewContent(ContentTypes& types) {
    types.Add<ViewTextComponent>("ViewTextComponent");
    types.Add<ViewImageComponent>("ViewImageComponent");
    types.Add<ViewColorComponent>("ViewColorComponent");
    types.Add<ViewRarityComponent>("ViewRarityComponent");
    types.Add<ViewDescriptionEntity>("ViewDescriptionEntity");
    types.Add<IdRewardViewResolver>("IdRewardViewResolver");
    types.Add<RewardTypeViewResolver>("RewardTypeViewResolver");
    types.Add<PersistentViewResolver>("PersistentViewResolver");
    types.Add<ProgressionViewDescription>("ProgressionViewDescription");
}

} // namespace Qel::Lumo::Client
