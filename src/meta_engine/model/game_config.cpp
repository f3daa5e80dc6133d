/*
 * Holds blueprints as immutable shared content and finds them by id, by tag or in their given
 * order. A collection builds its indexes once, in its constructor, and lookups only read them
 * afterwards, so copies need no locking or copying of data. `GameConfig::FromParts` joins the
 * parts into one such collection, whose constructor checks that ids are unique across all parts.
 */
#include "meta_engine/model/game_config.h"

#include "base/format.h"

namespace Qel::Meta::Engine {

Blueprint::Blueprint(BlueprintId id, BundleSnapshot data, TagSet tags)
    : Blueprint(std::move(id), std::vector<BundleSnapshot>(1, data), std::move(tags)) {}

Blueprint::Blueprint(BlueprintId id, std::vector<BundleSnapshot> dataList, TagSet tags)
    : _content(std::make_shared<const Content>(Content{std::move(id), std::move(dataList), std::move(tags)})) {}

const BundleSnapshot& Blueprint::Data() const {
    // An empty list is accepted at construction and refused only here, so `TryGet` and `operator/`
    // throw for such a blueprint too.
    if (DataList().empty()) {
        throw IndexOutOfRangeException(ToString() + " has no data");
    }
    return DataList().front();
}

std::string Blueprint::ToString() const {
    return Format("Blueprint(id={0})", Id());
}

struct BlueprintsCollection::Content {
    std::vector<Blueprint> ordered;
    std::unordered_map<BlueprintId, Blueprint> byId;
    TagIndex<Blueprint> byTag;
};

BlueprintsCollection::BlueprintsCollection() {
    // Equality compares the content pointer, so one shared empty content makes all
    // default-constructed collections equal. One built from an empty vector has its own content
    // and differs from them.
    static const auto NoBlueprints = std::make_shared<const Content>();
    _content = NoBlueprints;
}

BlueprintsCollection::BlueprintsCollection(std::vector<Blueprint> blueprints) {
    auto content = std::make_shared<Content>();
    for (const Blueprint& blueprint : blueprints) {
        if (!content->byId.emplace(blueprint.Id(), blueprint).second) {
            throw ArgumentException(Format("Blueprint id is not unique (id={0})", blueprint.Id()));
        }
        for (const Tag& tag : blueprint.Tags()) {
            content->byTag.Add(tag, blueprint);
        }
    }
    // Moved only now, because the loop above still reads the vector.
    content->ordered = std::move(blueprints);
    _content = std::move(content);
}

int BlueprintsCollection::Count() const {
    return static_cast<int>(_content->ordered.size());
}

const Blueprint& BlueprintsCollection::GetById(const BlueprintId& id) const {
    if (const Blueprint* blueprint = TryGetById(id)) {
        return *blueprint;
    }
    throw InvalidOperationException(Format("Blueprint not found (id={0})", id));
}

Maybe<Blueprint> BlueprintsCollection::FindById(const BlueprintId& id) const {
    const Blueprint* blueprint = TryGetById(id);
    return blueprint ? Maybe<Blueprint>(*blueprint) : Maybe<Blueprint>();
}

const Blueprint* BlueprintsCollection::TryGetById(const BlueprintId& id) const {
    // The pointer leads into the shared content and stays valid while some copy of the collection
    // holds it.
    const auto found = _content->byId.find(id);
    return found == _content->byId.end() ? nullptr : &found->second;
}

std::vector<Blueprint> BlueprintsCollection::FindByTag(const Tag& tag) const {
    return _content->byTag.FindBy(tag);
}

std::vector<Blueprint> BlueprintsCollection::FindByTags(std::initializer_list<Tag> tags) const {
    return _content->byTag.FindBy(tags);
}

std::vector<Blueprint>::const_iterator BlueprintsCollection::begin() const {
    return _content->ordered.begin();
}

std::vector<Blueprint>::const_iterator BlueprintsCollection::end() const {
    return _content->ordered.end();
}

GameConfig GameConfig::FromParts(std::span<const GameConfigPart> parts) {
    std::vector<Blueprint> blueprints;
    // Order is kept: parts with 2 and 3 blueprints give 5, the first part's 2 in front.
    for (const GameConfigPart& part : parts) {
        blueprints.insert(blueprints.end(), part.Blueprints.begin(), part.Blueprints.end());
    }
    return {BlueprintsCollection(std::move(blueprints))};
}

} // namespace Qel::Meta::Engine
