#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "base/random.h"
#include "meta_engine/model/game_config.h"
#include "meta_engine/model/ids.h"

// Made-up data for tools and staged scenarios.
namespace Qel::Meta::Engine {

/// Each call draws anew.
namespace RandomKit {

/// 32 hexadecimal digits.
std::string String();
Engine::PlayerId PlayerId();
Engine::BlueprintId BlueprintId();
Engine::Tag Tag();
bool Bool();
/// Empty, or a sample of five entries.
BundleSnapshot Bundle();
/// With 1 to 9 bundles and up to 9 tags.
Engine::Blueprint Blueprint();

/// At least `min` and fewer than `max` results of `generator`.
template <class TGenerator>
auto List(TGenerator generator, int min, int max) {
    std::vector<decltype(generator())> list;
    std::generate_n(std::back_inserter(list), Random::Shared().Next(min, max), generator);
    return list;
}

template <class TGenerator>
auto Set(TGenerator generator, int min, int max) {
    const auto list = List(generator, min, max);
    return OrderedSet<decltype(generator())>(list.begin(), list.end());
}

} // namespace RandomKit

/// Assembles a blueprint step by step. Without an id it gets a random one.
class BlueprintBuilder {
public:
    BlueprintBuilder& WithId(std::string_view id);
    /// Replaces the tags.
    BlueprintBuilder& WithTags(std::initializer_list<std::string_view> tags);
    BlueprintBuilder& AddAttribute(const BundleKey& key, BundleValue value);
    /// Later attributes go into a further bundle.
    BlueprintBuilder& SeparateBundle();
    Blueprint Build();

private:
    Maybe<BlueprintId> _id;
    TagSet _tags;
    std::vector<BundleSnapshot> _bundles;
    BundleTable _attributes;
};

namespace GameConfigKit {

/// A new configuration with the blueprints of `original` and then these.
GameConfig AddBlueprints(const GameConfig& original, const std::vector<Blueprint>& blueprints);
GameConfig AddBlueprint(const GameConfig& original, const Blueprint& blueprint);

} // namespace GameConfigKit

} // namespace Qel::Meta::Engine
