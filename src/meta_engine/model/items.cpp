/*
 * Keeps the items of one owner, indexed by id, blueprint and tag, and changes that set through
 * events. Creating or removing an item checks the request, then passes an event; the registry
 * records it and calls back `Store::Apply`, which updates the indexes, so a replay takes the same
 * route. Snapshots skip the event and go straight to `Store::Restore`. `Item` is a handle to
 * shared state, and its tag edits reach the store's tag index through a weak link to the owner.
 * Stack helpers at the end build on these calls.
 */
#include "meta_engine/model/items.h"

#include "base/format.h"
#include "meta_engine/commons/time.h"
#include "meta_engine/model/events_registry.h"

namespace Qel::Meta::Engine {
namespace {

constexpr std::string_view TagsKey = "__tags";
constexpr std::string_view ItemsIdSeqKey = "__item_id_seq";
constexpr std::string_view ItemsPath = "items";

// `Restore` binds an item's data under this part and `Remove` unbinds it, so both must get the
// same result for an id. The symbol id `sword` gives `item_id(sword)`.
EventPathPart GetEventPathPart(const ItemId& id) {
    return id.IsIndexKey() ? EventPathPart::ValueOf(id.IndexKey())
                           : EventPathPart::ValueOf("item_id(" + id.SymbolKey() + ")");
}

/// The item's own tags lie under the indexes 0, 1, 2... without gaps.
std::vector<Tag> ReadOwnTags(const Bundle& data) {
    std::vector<Tag> tags;
    if (const Maybe<Bundle> list = data.TryGetAsBundle(TagsKey)) {
        // The number of tags read so far is the next index, so reading ends at the first gap and a
        // tag behind it would be lost.
        while (const Maybe<Tag> tag = list->TryGetAsTag(static_cast<std::int32_t>(tags.size()))) {
            tags.push_back(*tag);
        }
    }
    return tags;
}

} // namespace

std::int32_t IntSequence::Next() const {
    const BundleValue* last = _bundle.TryGet(_name);
    // The bundle stores the last number handed out: with 7 stored, this returns 8 and stores 8.
    // With nothing stored, the start value itself comes first.
    const std::int32_t next = last ? CheckedAdd(last->AsInt(), 1) : _startValue;
    _bundle.Set(_name, next);
    return next;
}

struct Item::State {
    ItemId id;
    DateTime createdAt;
    /// Kept even while the configuration lacks the blueprint, so that the item is whole again when it returns.
    Maybe<BlueprintId> blueprintId;
    Maybe<Engine::Blueprint> blueprint;
    Bundle data;
    // Weak because the store holds the items; a strong pointer would form a cycle and keep both
    // alive.
    std::weak_ptr<ItemsCollection::Store> owner;
    // None means that the next `Tags` call must build the set again.
    Maybe<TagSet> tagsCache;
};

class ItemsCollection::Store final : public EventSourceBase, public std::enable_shared_from_this<Store> {
public:
    Store(GameConfig config, const Bundle& internals)
        : EventSourceBase("ItemsCollection"), gameConfig(std::move(config)), itemIdSeq(internals, ItemsIdSeqKey) {}

    GameConfig gameConfig;
    IntSequence itemIdSeq;
    OrderedMap<ItemId, Item> items;
    std::unordered_map<BlueprintId, std::vector<Item>> itemsByBlueprints;
    TagIndex<Item> tagIndex;

    Item Create(const ItemId& id, const Maybe<BlueprintId>& blueprintId) {
        // Checked before the event is passed, so a refused id leaves no event in the log.
        if (items.contains(id)) {
            throw MetaEngineException(Format("Specified item id is not unique (item_id={0})", id));
        }
        // The time travels in the event, so a replay restores the same creation time. `Pass`
        // applies the event before it returns, so the item can be read right after it.
        Pass(ItemCreatedEvent{id, Clock::Now(), blueprintId});
        return items.at(id);
    }

    void Remove(const ItemId& id) {
        if (!items.contains(id)) {
            throw MetaEngineException("Item not found");
        }
        // Worked out before the event is applied, as `id` may refer to item state that the removal
        // releases.
        const EventPathPart pathPart = GetEventPathPart(id);
        Pass(ItemRemovedEvent{id});
        // This is done here and not in `Apply`, so a replayed removal leaves the data bound, and
        // creating the same id again then needs restore mode.
        BoundContext().Unbind(pathPart);
    }

    void Restore(const ItemSnapshot& snapshot) {
        if (items.contains(snapshot.Id)) {
            throw ArgumentException(Format("Item is already registered (item_id={0})", snapshot.Id));
        }
        // The store must already be bound, since the item's data is bound below its context. The
        // blueprint is looked up once, here, and stays none if the configuration lacks it.
        const Item item(std::make_shared<Item::State>(Item::State{
            .id = snapshot.Id,
            .createdAt = snapshot.CreatedAt,
            .blueprintId = snapshot.BlueprintId,
            .blueprint = snapshot.BlueprintId.FlatMap(
                [this](const BlueprintId& id) { return gameConfig.Blueprints.FindById(id); }),
            .data = Bundle::Restore(BoundContext(), GetEventPathPart(snapshot.Id), snapshot.Data),
            .owner = weak_from_this(),
            .tagsCache = {},
        }));
        Register(item);
    }

    void Apply(const ModelEvent& event) override {
        if (const auto* created = std::get_if<ItemCreatedEvent>(&event)) {
            Restore({created->Id, created->CreatedAt, created->BlueprintId, {}});
        } else if (const auto* removed = std::get_if<ItemRemovedEvent>(&event)) {
            Unregister(removed->Id);
        } else {
            ThrowUnexpectedEvent(event);
        }
    }

private:
    void Register(const Item& item) {
        items.insert_or_assign(item.Id(), item);
        for (const Tag& tag : item.Tags()) {
            tagIndex.Add(tag, item);
        }
        // An item whose blueprint is missing from the configuration is not indexed by blueprint,
        // though it still keeps the blueprint's id.
        if (item.Blueprint()) {
            itemsByBlueprints[item.Blueprint()->Id()].push_back(item);
        }
    }

    void Unregister(const ItemId& id) {
        const auto found = items.find(id);
        if (found == items.end()) {
            return;
        }
        // This copy keeps the item's state alive after the erase, as its tags and blueprint are
        // still needed to clear the other indexes.
        const Item item = found->second;
        items.erase(id);
        for (const Tag& tag : item.Tags()) {
            tagIndex.Remove(tag, item);
        }
        if (item.Blueprint()) {
            std::erase(itemsByBlueprints[item.Blueprint()->Id()], item);
        }
        // Handles to the removed item may live on; without an owner, their tag edits no longer
        // touch the index.
        item._state->owner.reset();
    }
};

const ItemId& Item::Id() const {
    return _state->id;
}

const Maybe<Blueprint>& Item::Blueprint() const {
    return _state->blueprint;
}

DateTime Item::CreatedAt() const {
    return _state->createdAt;
}

const Bundle& Item::Self() const {
    return _state->data;
}

const BundleValue* Item::TryGet(const BundleKey& key) const {
    // An own value hides the blueprint's: with 3 here and 1 there the result is 3, and after the
    // own value is removed it is 1.
    const BundleValue* own = Self().TryGet(key);
    return own || !Blueprint() ? own : Blueprint()->TryGet(key);
}

const TagSet& Item::Tags() const {
    if (!_state->tagsCache) {
        TagSet tags;
        for (const Tag& tag : ReadOwnTags(Self())) {
            tags.insert(tag);
        }
        if (Blueprint()) {
            for (const Tag& tag : Blueprint()->Tags()) {
                tags.insert(tag);
            }
        }
        _state->tagsCache = std::move(tags);
    }
    return *_state->tagsCache;
}

void Item::AddTag(const Tag& tag) const {
    // Only own tags count as duplicates, so a tag that the blueprint already has is still written
    // to the item. The new tag goes to the first free index: after tags 0 to 2, that is 3.
    const std::vector<Tag> own = ReadOwnTags(Self());
    if (std::ranges::find(own, tag) != own.end()) {
        return;
    }
    (Self() / TagsKey).Set(static_cast<std::int32_t>(own.size()), tag);
    if (const auto owner = _state->owner.lock()) {
        owner->tagIndex.Add(tag, *this);
    }
    _state->tagsCache = {};
}

void Item::RemoveTag(const Tag& tag) const {
    const std::vector<Tag> own = ReadOwnTags(Self());
    const auto found = std::ranges::find(own, tag);
    if (found == own.end()) {
        return;
    }
    const Bundle list = Self() / TagsKey;
    // The last tag fills the hole, which keeps the indexes free of gaps but not in order: removing
    // `a` from `a, b, c` leaves `c, b`. If the tag is itself the last, dropping the end is enough.
    if (found + 1 != own.end()) {
        list.Set(static_cast<std::int32_t>(found - own.begin()), own.back());
    }
    list.Remove(static_cast<std::int32_t>(own.size() - 1));

    // The item still has the tag through its blueprint, so the index entry and the cached set
    // remain right.
    if (Blueprint() && Blueprint()->HasTag(tag)) {
        return;
    }
    if (const auto owner = _state->owner.lock()) {
        owner->tagIndex.Remove(tag, *this);
    }
    _state->tagsCache = {};
}

ItemSnapshot Item::CreateSnapshot() const {
    // The stored blueprint id is used, not the resolved blueprint, so the link survives a
    // configuration that lacks it.
    return {Id(), CreatedAt(), _state->blueprintId, Self().CreateSnapshot()};
}

ItemsCollection::ItemsCollection(const EventsContext& context, const GameConfig& gameConfig, const Bundle& internals,
                                 const ItemsCollectionSnapshot& itemsSnapshot)
    : _store(std::make_shared<Store>(gameConfig, internals)) {
    // Binding comes first, because `Restore` needs the store's context to bind each item's data.
    context.Bind(EventPathPart::ValueOf(ItemsPath), _store);
    for (const ItemSnapshot& snapshot : itemsSnapshot) {
        _store->Restore(snapshot);
    }
}

Item ItemsCollection::New() const {
    // The number is taken before the item is created, so a failed creation still uses it up.
    return _store->Create(ItemId::ValueOf(_store->itemIdSeq.Next()), {});
}

Item ItemsCollection::New(std::string_view id) const {
    return _store->Create(ItemId::ValueOf(Ensure::NotBlank(id, "id")), {});
}

Item ItemsCollection::NewFrom(const BlueprintId& blueprintId) const {
    const Blueprint* blueprint = _store->gameConfig.Blueprints.TryGetById(blueprintId);
    if (blueprint == nullptr) {
        throw MetaEngineException(
            Format("Can't create item because blueprint with specified identifier does not found(blueprint_id={0})",
                   blueprintId));
    }
    // Passing `false` matters: with `true` the two overloads would call each other without end.
    return NewFrom(*blueprint, false);
}

Item ItemsCollection::NewFrom(const Blueprint& blueprint, bool check) const {
    return check ? NewFrom(blueprint.Id()) : _store->Create(ItemId::ValueOf(_store->itemIdSeq.Next()), blueprint.Id());
}

void ItemsCollection::Remove(const ItemId& id) const {
    _store->Remove(id);
}

Maybe<Item> ItemsCollection::FindById(const ItemId& id) const {
    return FindBy(_store->items, id);
}

std::vector<Item> ItemsCollection::FindByTag(const Tag& tag) const {
    return _store->tagIndex.FindBy(tag);
}

std::vector<Item> ItemsCollection::FindByBlueprintId(const BlueprintId& id) const {
    return FindBy(_store->itemsByBlueprints, id).GetOrElse({});
}

ItemsCollectionSnapshot ItemsCollection::CreateSnapshot() const {
    std::vector<ItemSnapshot> snapshots;
    snapshots.reserve(_store->items.size());
    for (const auto& [id, item] : _store->items) {
        snapshots.push_back(item.CreateSnapshot());
    }
    return ItemsCollectionSnapshot(std::move(snapshots));
}

namespace StackableItemExtentions {
namespace {

Item StartStack(Item item, std::int32_t count) {
    item.Set(CountKey, count);
    return item;
}

Item AddToStack(const Item& item, std::int32_t count) {
    // The sum is checked before anything is written, so a refused overflow leaves the stack as it
    // was.
    return StartStack(item, CheckedAdd(item.GetAsInt(CountKey, 0), count));
}

} // namespace

std::int32_t GetStackSize(const Item& item) {
    return item.Self().GetAsInt(CountKey, 0);
}

std::int32_t GetStackSize(const ItemSnapshot& item) {
    return item.Self().GetAsInt(CountKey, 0);
}

Item GrantStackableItem(const ItemsCollection& items, std::string_view id, std::int32_t count) {
    const Maybe<Item> stack = items.FindById(ItemId::ValueOf(id));
    // A stack of 5 granted -2 becomes 3; if no item has this id, a grant of 4 makes one that
    // starts at 4.
    return stack ? AddToStack(*stack, count) : StartStack(items.New(id), count);
}

Item GrantStackableItem(const ItemsCollection& items, const BlueprintId& id, std::int32_t count) {
    const std::vector<Item> stacks = items.FindByBlueprintId(id);
    // With several items of one blueprint it would be unclear which one is the stack, so nothing
    // is changed.
    if (stacks.size() > 1) {
        throw MetaEngineException(Format("Can't interacts with item as stackable item. More then one item were found "
                                         "(blueprint_id={0},found_items_count={1})",
                                         id, stacks.size()));
    }
    return stacks.empty() ? StartStack(items.NewFrom(id), count) : AddToStack(stacks.front(), count);
}

} // namespace StackableItemExtentions

} // namespace Qel::Meta::Engine
