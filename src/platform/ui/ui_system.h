#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "platform/scene/scene_object.h"
#include "platform/ui/draw_list.h"
#include "platform/ui/pointer_router.h"
#include "platform/ui/text/glyph_atlas.h"

namespace Qel::Platform {

class Canvas;
class Painter;
class RectTransform;
struct Theme;

/// The UI of a world: routes the pointer after the components' update, lays out what changed when the frame ends, and
/// draws on request. Only drawing is left out when there is no window.
class UiSystem final : public WorldService {
public:
    explicit UiSystem(SceneWorld& world);

    void OnPhase(FramePhase phase) override;

    /// Returns the number of elements that needed work.
    int UpdateLayout();
    /// Good until the next call.
    const UiDrawList& Draw();

    /// The front-most element that takes the pointer at this screen position.
    RectTransform* HitTest(Vector2 screenPoint);
    /// The object last pressed; it has the keyboard.
    SceneObject* Focus() const { return _router.Focus(); }
    void SetFocus(SceneObject* object) { _router.SetFocus(object); }

    FontLibrary& Fonts() { return _fonts; }
    const Theme& CurrentTheme();
    /// Throws for a name that is neither empty nor an icon.
    void RequireIcon(const std::string& name);

    void Add(Canvas& canvas);
    void Remove(Canvas& canvas);

private:
    /// The canvases and their overlays, back to front.
    const std::vector<RectTransform*>& Sheets();

    SceneWorld& _world;
    FontLibrary _fonts;
    GlyphAtlas _atlas{_fonts};
    std::shared_ptr<const Theme> _theme;
    std::vector<Canvas*> _canvases;
    std::vector<RectTransform*> _sheets;
    std::uint64_t _sheetsStamp = 0;
    bool _sheetsStale = true;
    PointerRouter _router;
    UiDrawList _drawList;
};

} // namespace Qel::Platform
