#pragma once

#include "client/core/utils/platform_helper.h"
#include "client/gui/core/dialog_options.h"
#include "platform/assets/asset_fields.h"
#include "shared/foundation/resources.h"

namespace Qel::Lumo::Client {

/// The variants of view templates, for kinds of device and for live events.
struct GuiOverrideConfig final : ContentRecord {
    static constexpr const char* Path = "UI/GuiOverrideConfig";

    /// An empty path keeps the template that was asked for.
    struct OverrideInfo {
        AssetPath pcTemplatePath;
        AssetPath iosTemplatePath;

        void Describe(Fields& fields);
    };

    struct EventOverrideInfo : OverrideInfo {
        AssetPath androidTemplatePath;

        void Describe(Fields& fields);
    };

    struct EventConfig {
        std::map<std::string, EventOverrideInfo> overrideEventViews;

        void Describe(Fields& fields) { fields("overrideEventViews", overrideEventViews); }
    };

    std::map<std::string, EventConfig> eventsConfig;
    std::map<std::string, OverrideInfo> overrides;
    /// Switches `overrides` off; the events' variants still apply.
    bool dontOverride = false;

    void Describe(Fields& fields) override;
};

/// Turns the view that a caller asks for into the one that is loaded.
class IGuiViewResolver {
public:
    /// The ids of the player's active events, in the configuration's order; none while the player is not loaded.
    using ActiveEvents = std::function<std::vector<std::string>()>;

    virtual ~IGuiViewResolver() = default;

    virtual ViewDescription GetViewDescription(const ViewDescription& viewDescription) = 0;
    /// Until then no event's variant is chosen.
    virtual void Setup(ActiveEvents activeEvents) = 0;
};

class GuiViewResolver final : public IGuiViewResolver {
public:
    explicit GuiViewResolver(IResourceContextManager& resourceContextManager,
                             RuntimePlatform platform = PlatformHelper::CurrentPlatform)
        : _resourceContextManager(resourceContextManager), _platform(platform) {}

    ViewDescription GetViewDescription(const ViewDescription& viewDescription) override;
    void Setup(ActiveEvents activeEvents) override { _activeEvents = std::move(activeEvents); }

private:
    const GuiOverrideConfig& Config();
    const GuiOverrideConfig::EventOverrideInfo* TryResolveEventView(const std::string& path);
    AssetPath ResolvePath(const GuiOverrideConfig::OverrideInfo& info, const AssetPath& onAndroid) const;

    IResourceContextManager& _resourceContextManager;
    RuntimePlatform _platform;
    ActiveEvents _activeEvents;
    std::shared_ptr<const GuiOverrideConfig> _config;
};

} // namespace Qel::Lumo::Client
