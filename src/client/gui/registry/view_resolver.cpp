/*
 * Replaces a requested template path by the variant for the running platform. A live event's
 * variant is looked for first and the general overrides after it, and when neither gives a path
 * the caller's own description is returned.
 */
#include "client/gui/registry/view_resolver.h"

namespace Qel::Lumo::Client {

void GuiOverrideConfig::OverrideInfo::Describe(Fields& fields) {
    fields("pcTemplatePath", pcTemplatePath);
    fields("iosTemplatePath", iosTemplatePath);
}

void GuiOverrideConfig::EventOverrideInfo::Describe(Fields& fields) {
    OverrideInfo::Describe(fields);
    fields("androidTemplatePath", androidTemplatePath);
}

void GuiOverrideConfig::Describe(Fields& fields) {
    fields("eventsConfig", eventsConfig);
    fields("overrides", overrides);
    fields("dontOverride", dontOverride);
}

ViewDescription GuiViewResolver::GetViewDescription(const ViewDescription& viewDescription) {
    const std::string& path = viewDescription.PathToTemplate();
    AssetPath variant;
    // An event that lists the path settles the matter: if its variant for this platform is empty,
    // the general overrides are not tried.
    if (const auto* forEvent = TryResolveEventView(path)) {
        variant = ResolvePath(*forEvent, forEvent->androidTemplatePath);
    } else if (!Config().dontOverride && Config().overrides.contains(path)) {
        // General overrides have no Android path, so on Android the empty one passed here keeps
        // the requested template.
        variant = ResolvePath(Config().overrides.at(path), {});
    }
    return variant ? ViewDescription(variant.path) : viewDescription;
}

const GuiOverrideConfig& GuiViewResolver::Config() {
    // Loaded at the first request and then kept, so later requests use the same configuration.
    if (!_config) {
        _config = _resourceContextManager
                      .GetAsset<GuiOverrideConfig>(GuiOverrideConfig::Path, ResourcesContextsMap::EmbeddedUi)
                      .Share();
    }
    return *_config;
}

const GuiOverrideConfig::EventOverrideInfo* GuiViewResolver::TryResolveEventView(const std::string& path) {
    const auto& events = Config().eventsConfig;
    if (!_activeEvents || events.empty()) {
        return nullptr;
    }
    // The first active event that lists the path wins, so the order of the ids decides when
    // several do.
    for (const std::string& id : _activeEvents()) {
        if (const auto event = events.find(id);
            event != events.end() && event->second.overrideEventViews.contains(path)) {
            return &event->second.overrideEventViews.at(path);
        }
    }
    return nullptr;
}

AssetPath GuiViewResolver::ResolvePath(const GuiOverrideConfig::OverrideInfo& info, const AssetPath& onAndroid) const {
    if (_platform == RuntimePlatform::Android) {
        return onAndroid;
    }
    // Every platform other than Android and iPhone takes the PC path.
    return _platform == RuntimePlatform::IPhonePlayer ? info.iosTemplatePath : info.pcTemplatePath;
}

} // namespace Qel::Lumo::Client
