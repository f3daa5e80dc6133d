#pragma once

#include <memory>
#include <span>
#include <string>
#include <vector>

#include "meta_engine/model/bundle.h"
#include "meta_engine/model/tag_index.h"
#include "meta_engine/model/version.h"

namespace Qel::Meta::Engine {

/// One immutable configuration entry: an id, tags and one or more data bundles. Copies are the same blueprint.
class Blueprint final : public IBundleValueProvider {
public:
    Blueprint(BlueprintId id, BundleSnapshot data, TagSet tags);
    Blueprint(BlueprintId id, std::vector<BundleSnapshot> dataList, TagSet tags);

    const BlueprintId& Id() const { return _content->id; }
    const TagSet& Tags() const { return _content->tags; }
    bool HasTag(const Tag& tag) const { return Tags().contains(tag); }

    /// A table's rows, or the one bundle of a single entry.
    const std::vector<BundleSnapshot>& DataList() const { return _content->dataList; }
    /// The first of `DataList`, and the only one that is searched by key.
    const BundleSnapshot& Data() const;
    const BundleValue* TryGet(const BundleKey& key) const override { return Data().TryGet(key); }
    BundleSnapshot operator/(const BundleKey& key) const { return Data() / key; }

    std::string ToString() const;
    std::size_t GetHashCode() const { return Id().GetHashCode(); }
    /// Compares identity.
    bool operator==(const Blueprint& other) const { return _content == other._content; }

private:
    struct Content {
        BlueprintId id;
        std::vector<BundleSnapshot> dataList;
        TagSet tags;
    };

    std::shared_ptr<const Content> _content;
};

/// An immutable set of blueprints, in the order given, found by id and by tag. Copies share it.
class BlueprintsCollection {
public:
    BlueprintsCollection();
    /// Refuses two blueprints with one id.
    explicit BlueprintsCollection(std::vector<Blueprint> blueprints);

    int Count() const;
    const Blueprint& GetById(const BlueprintId& id) const;
    Maybe<Blueprint> FindById(const BlueprintId& id) const;
    /// Null when there is none.
    const Blueprint* TryGetById(const BlueprintId& id) const;
    std::vector<Blueprint> FindByTag(const Tag& tag) const;
    /// Those that carry all of `tags`.
    std::vector<Blueprint> FindByTags(std::initializer_list<Tag> tags) const;

    std::vector<Blueprint>::const_iterator begin() const;
    std::vector<Blueprint>::const_iterator end() const;

    /// Compares identity.
    bool operator==(const BlueprintsCollection&) const = default;

private:
    struct Content;

    std::shared_ptr<const Content> _content;
};

/// The blueprints that one source contributes to a configuration.
struct GameConfigPart {
    std::string Name;
    BlueprintsCollection Blueprints;
};

/// The whole game configuration. Cheap to copy, and any thread may read it.
struct GameConfig {
    BlueprintsCollection Blueprints;

    static GameConfig Empty() { return {}; }
    static GameConfig FromParts(std::span<const GameConfigPart> parts);

    bool operator==(const GameConfig&) const = default;
};

/// One fault found in a configuration.
struct Error {
    /// What was being read, such as a blueprint.
    std::string Source;
    /// Where in it, such as a key.
    std::string Location;
    std::string Message;

    bool operator==(const Error&) const = default;
};

} // namespace Qel::Meta::Engine
