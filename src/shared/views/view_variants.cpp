/*
 * Picks the template of an effect by the quality preset, and reads and writes the high and low
 * pair in content.
 */
#include "shared/views/view_variants.h"

#include "base/fields.h"
#include "platform/scene/scene_world.h"

namespace Qel::Lumo::Shared {

const std::string& ViewVariantSettings::GetAssetVariant(SceneWorld& world) const {
    // Low needs both a set low path and the preset's flag, so an effect without a cheaper template
    // falls back to the high one.
    return LowQualityVariant && world.Get<VfxQuality>().vfxLowQuality ? LowQualityVariant.path
                                                                      : HighQualityVariant.path;
}

void DescribeValue(Fields& fields, ViewVariantSettings& variants) {
    // The bare path form is only read; writing goes through the record below.
    if (fields.IsReading() && fields.Source().IsText()) {
        fields.Value(variants.HighQualityVariant);
        return;
    }
    fields.BeginRecord();
    fields("low", variants.LowQualityVariant);
    fields("high", variants.HighQualityVariant);
    fields.EndRecord();
}

void VfxSettings::Describe(Fields& fields) {
    fields("vfx", vfx);
}

Maybe<std::string> VfxSettings::TryGetAssetName(const std::string& vfxName, SceneWorld& world) const {
    const ViewVariantSettings* variants = vfx.Find(vfxName);
    return variants != nullptr ? Some(variants->GetAssetVariant(world)) : std::nullopt;
}

} // namespace Qel::Lumo::Shared
