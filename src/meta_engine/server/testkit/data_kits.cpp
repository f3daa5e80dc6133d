/*
 * Draws random model values and assembles blueprints and configurations from chosen ones. Ids and
 * tags all come from the same random string. The builder collects attributes in a pending table,
 * SeparateBundle turns that table into a bundle, and Build closes the last one. The configuration
 * helpers build a new object and leave the original as it was.
 */
#include "meta_engine/server/testkit/data_kits.h"

#include <utility>

namespace Qel::Meta::Engine {

std::string RandomKit::String() {
    return Guid::NewGuid().ToString("N");
}

PlayerId RandomKit::PlayerId() {
    return Engine::PlayerId(String());
}

BlueprintId RandomKit::BlueprintId() {
    return Engine::BlueprintId(String());
}

Tag RandomKit::Tag() {
    return Engine::Tag(String());
}

bool RandomKit::Bool() {
    return Random::Shared().Next(2) == 1;
}

BundleSnapshot RandomKit::Bundle() {
    return Bool() ? BundleSnapshot::Empty()
                  : BundleSnapshot{{"int", 1}, {"str", "str"}, {"bool", Bool()}, {1, 1}, {2, 2}};
}

Blueprint RandomKit::Blueprint() {
    constexpr int CountLimit = 10;
    // Upper limits are exclusive: 2 gives exactly one bundle and 10 gives one to nine, so
    // single-bundle blueprints come up at least half the time.
    return {BlueprintId(), List(Bundle, 1, Bool() ? 2 : CountLimit), Set(Tag, 0, CountLimit)};
}

BlueprintBuilder& BlueprintBuilder::WithId(std::string_view id) {
    _id = BlueprintId(id);
    return *this;
}

BlueprintBuilder& BlueprintBuilder::WithTags(std::initializer_list<std::string_view> tags) {
    _tags.clear();
    for (const std::string_view tag : tags) {
        _tags.insert(Tag(tag));
    }
    return *this;
}

BlueprintBuilder& BlueprintBuilder::AddAttribute(const BundleKey& key, BundleValue value) {
    _attributes.insert_or_assign(key, std::move(value));
    return *this;
}

BlueprintBuilder& BlueprintBuilder::SeparateBundle() {
    // Without this check, Build right after SeparateBundle would add an empty bundle.
    if (!_attributes.empty()) {
        _bundles.emplace_back(std::exchange(_attributes, {}));
    }
    return *this;
}

Blueprint BlueprintBuilder::Build() {
    SeparateBundle();
    // A blueprint gets at least one bundle, if only a default one. A random id isn't stored, so a
    // second Build draws another.
    return {_id.GetOrElse(RandomKit::BlueprintId), _bundles.empty() ? std::vector<BundleSnapshot>(1) : _bundles, _tags};
}

GameConfig GameConfigKit::AddBlueprints(const GameConfig& original, const std::vector<Blueprint>& blueprints) {
    std::vector<Blueprint> all(original.Blueprints.begin(), original.Blueprints.end());
    all.insert(all.end(), blueprints.begin(), blueprints.end());
    return {BlueprintsCollection(std::move(all))};
}

GameConfig GameConfigKit::AddBlueprint(const GameConfig& original, const Blueprint& blueprint) {
    return AddBlueprints(original, {blueprint});
}

} // namespace Qel::Meta::Engine
