#pragma once

#include <string>

#include "base/ordered_map.h"
#include "base/text.h"
#include "platform/assets/asset_fields.h"
#include "shared/namespaces.h"

namespace Qel::Platform {
class SceneWorld;
}

namespace Qel::Lumo::Shared {

/// What the quality preset asks of visual effects. A service of the scene world.
struct VfxQuality {
    bool vfxLowQuality = false;
};

/// A template, and a cheaper one for low quality presets. In content it is a path, or {high: path, low: path}.
struct ViewVariantSettings {
    /// Empty when no template is set.
    const std::string& GetAssetVariant(SceneWorld& world) const;

    AssetPath LowQualityVariant;
    AssetPath HighQualityVariant;
};

void DescribeValue(Fields& fields, ViewVariantSettings& variants);

/// The templates of the effects that the server asks for by name.
struct VfxSettings final : ContentRecord {
    static inline const std::string Path = "View/VfxSettings";

    void Describe(Fields& fields) override;
    Maybe<std::string> TryGetAssetName(const std::string& vfxName, SceneWorld& world) const;

    OrderedMap<std::string, ViewVariantSettings, Text::IgnoreCase, Text::IgnoreCase> vfx;
};

} // namespace Qel::Lumo::Shared
