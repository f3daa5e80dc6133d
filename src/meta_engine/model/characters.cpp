/*
 * Creates, restores and looks up a player's characters. A new character goes from New to
 * Store::Create, which passes a CharacterCreatedEvent; Apply handles that event and adds the
 * character through Restore. Loading a saved collection calls Restore directly and passes no
 * creation event. Copies of a collection share one Store, and the store must be bound to its
 * context before a character is restored into it.
 */
#include "meta_engine/model/characters.h"

#include "base/format.h"
#include "meta_engine/commons/time.h"
#include "meta_engine/model/events_registry.h"

namespace Qel::Meta::Engine {
namespace {

constexpr std::string_view CharacterIdSeqKey = "__char_id_seq";
constexpr std::string_view CharactersPath = "characters";

// Keeps the id's form, so that index 7 is written as "I7" in the path and a symbol id stays plain
// text.
EventPathPart GetEventPathPart(const CharacterId& id) {
    return id.IsIndexKey() ? EventPathPart::ValueOf(id.IndexKey()) : EventPathPart::ValueOf(id.ToString());
}

} // namespace

// Members are initialised in declaration order, and this relies on it: `_data` needs `_id` for its
// path part, and `_items` needs both. Data and items sit under the same part of the parent's path.
Character::Character(const GameConfig& gameConfig, const EventsContext& parent, const CharacterSnapshot& snapshot)
    : _id(snapshot.Id), _createdAt(snapshot.CreatedAt),
      _data(Bundle::Restore(parent, GetEventPathPart(_id), snapshot.Data)),
      _items(parent.Next(GetEventPathPart(_id)), gameConfig, _data, snapshot.Items) {}

std::string Character::Name() const {
    // The name is an ordinary data entry, so calling Set with NameKey also changes it, without
    // SetName's blank check.
    return FindAsString(CharacterSnapshot::NameKey).GetOrElse(std::string());
}

void Character::SetName(std::string_view name) const {
    Set(CharacterSnapshot::NameKey, Ensure::NotBlank(name, "Name"));
}

CharacterSnapshot Character::CreateSnapshot() const {
    return {_id, _createdAt, _data.CreateSnapshot(), _items.CreateSnapshot()};
}

class CharactersCollection::Store final : public EventSourceBase {
public:
    Store(GameConfig gameConfig, const Bundle& internals)
        : EventSourceBase("CharactersCollection"), characterIdSeq(internals, CharacterIdSeqKey),
          _gameConfig(std::move(gameConfig)) {}

    IntSequence characterIdSeq;
    OrderedMap<CharacterId, Character> characters;

    Character Create(const CharacterId& id, std::string_view name) {
        // Checked before the event is passed, so a duplicate id leaves no creation event behind.
        if (characters.contains(id)) {
            throw MetaEngineException(Format("Specified character id is not unique (character_id={0})", id));
        }
        // Apply must have added the character by the time Pass returns, because the next line
        // looks it up with at(), which throws when the id is absent. The event carries no name, so
        // the name is set as a separate change afterwards.
        Pass(CharacterCreatedEvent{id, Clock::Now()});
        const Character& character = characters.at(id);
        character.SetName(name);
        return character;
    }

    void Restore(const CharacterSnapshot& snapshot) {
        if (characters.contains(snapshot.Id)) {
            throw ArgumentException(Format("Character is already registered (character_id={0})", snapshot.Id));
        }
        characters.insert_or_assign(snapshot.Id, Character(_gameConfig, BoundContext(), snapshot));
    }

    void Apply(const ModelEvent& event) override {
        const auto* created = std::get_if<CharacterCreatedEvent>(&event);
        if (created == nullptr) {
            ThrowUnexpectedEvent(event);
        }
        // Data and items start empty; only the id and the creation time come from the event.
        Restore({created->Id, created->CreatedAt, {}, {}});
    }

private:
    GameConfig _gameConfig;
};

CharactersCollection::CharactersCollection(const EventsContext& context, const GameConfig& gameConfig,
                                           const Bundle& internals,
                                           const CharactersCollectionSnapshot& charactersSnapshot)
    : _store(std::make_shared<Store>(gameConfig, internals)) {
    // Must precede the loop, since Store::Restore hands BoundContext() to each character it
    // builds.
    context.Bind(EventPathPart::ValueOf(CharactersPath), _store);
    for (const CharacterSnapshot& snapshot : charactersSnapshot) {
        _store->Restore(snapshot);
    }
}

int CharactersCollection::Count() const {
    return static_cast<int>(_store->characters.size());
}

Character CharactersCollection::New(std::string_view name) const {
    // Checked before Next() is called, so a blank name doesn't use up a number of the sequence.
    Ensure::NotBlank(name, "name");
    return _store->Create(CharacterId::ValueOf(_store->characterIdSeq.Next()), name);
}

Character CharactersCollection::New(std::string_view id, std::string_view name) const {
    const auto characterId = CharacterId::ValueOf(Ensure::NotBlank(id, "id"));
    return _store->Create(characterId, Ensure::NotBlank(name, "name"));
}

Maybe<Character> CharactersCollection::FindBy(const CharacterId& id) const {
    return Base::FindBy(_store->characters, id);
}

CharactersCollectionSnapshot CharactersCollection::CreateSnapshot() const {
    std::vector<CharacterSnapshot> snapshots;
    for (const auto& [id, character] : _store->characters) {
        snapshots.push_back(character.CreateSnapshot());
    }
    return CharactersCollectionSnapshot(std::move(snapshots));
}

} // namespace Qel::Meta::Engine
