/*
 * Keeps the canvases sorted and derives from them the sheets, a list of canvas roots and overlays.
 * Drawing walks the sheets forwards and hit testing walks them backwards, so what is drawn last is
 * hit first. Both bring the layout up to date before they start, as they work on the elements'
 * rectangles. The sheets are rebuilt when a canvas comes or goes or when the structure stamp has
 * moved.
 */
#include "platform/ui/ui_system.h"

#include "platform/assets/assets.h"
#include "platform/input/screen.h"
#include "platform/scene/scene_world.h"
#include "platform/ui/canvas.h"
#include "platform/ui/painter.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/theme.h"

namespace Qel::Platform {
namespace {

using Elements = std::vector<RectTransform*>;

// An overlay is listed ahead of those inside it, so nested ones lie in front: A holding B gives A,
// B.
void CollectOverlays(RectTransform& element, Elements& sheets) {
    for (RectTransform* child : element.ChildElements()) {
        if (child->IsOverlay()) {
            sheets.push_back(child);
        }
        CollectOverlays(*child, sheets);
    }
}

void DrawTree(RectTransform& element, Painter& painter) {
    // Lives until the children have drawn, so what the parts set on the painter reaches them too.
    const Painter::Scope scope(painter);
    painter.Place(element.ScreenPlacement());
    for (const auto step : {&UiComponent::PrepareDraw, &UiComponent::Draw, &UiComponent::PrepareChildren}) {
        for (UiComponent* part : element.Parts()) {
            (part->*step)(painter);
        }
    }
    for (RectTransform* child : element.ChildElements()) {
        if (!child->IsOverlay()) {
            DrawTree(*child, painter);
        }
    }
}

RectTransform* HitTree(RectTransform& element, Vector2 screenPoint) {
    // An element without parts only groups its children, and needs no point of its own.
    const std::vector<UiComponent*>& parts = element.Parts();
    const Vector2 point = parts.empty() ? Vector2::Zero : element.ScreenToLocal(screenPoint);
    PointerVerdict verdict = PointerVerdict::Pass;
    for (const UiComponent* part : parts) {
        // Relies on the order of the enum, Pass before Catch before Refuse: the strongest verdict
        // wins, whichever part gives it.
        verdict = std::max(verdict, part->JudgePointer(point));
    }
    if (verdict == PointerVerdict::Refuse) {
        return nullptr;
    }
    const Elements& children = element.ChildElements();
    for (auto child = children.rbegin(); child != children.rend(); ++child) {
        // The last child is drawn in front, so it is asked first. Children are asked even where
        // the point lies outside this element's rectangle. Overlays are skipped, being sheets of
        // their own.
        if (RectTransform* hit = (*child)->IsOverlay() ? nullptr : HitTree(**child, screenPoint)) {
            return hit;
        }
    }
    return verdict == PointerVerdict::Catch && element.LocalRect().Contains(point) ? &element : nullptr;
}

} // namespace

UiSystem::UiSystem(SceneWorld& world) : _world(world), _router(world, *this) {}

void UiSystem::OnPhase(FramePhase phase) {
    if (phase == FramePhase::Update) {
        _router.Update();
    } else if (phase == FramePhase::EndOfFrame) {
        UpdateLayout();
    }
}

int UiSystem::UpdateLayout() {
    int visited = 0;
    for (Canvas* canvas : _canvases) {
        canvas->FitToScreen();
        visited += canvas->Element().UpdateLayout();
    }
    return visited;
}

const UiDrawList& UiSystem::Draw() {
    UpdateLayout();
    _drawList.Clear();
    _atlas.BeginFrame();
    _drawList.atlas = &_atlas.Image();
    Painter painter(_drawList, _atlas, Rect::FromMinMax({}, _world.Get<Screen>().Size()));
    for (RectTransform* sheet : Sheets()) {
        DrawTree(*sheet, painter);
    }
    return _drawList;
}

RectTransform* UiSystem::HitTest(Vector2 screenPoint) {
    UpdateLayout();
    const Elements& sheets = Sheets();
    for (auto sheet = sheets.rbegin(); sheet != sheets.rend(); ++sheet) {
        if (RectTransform* hit = HitTree(**sheet, screenPoint)) {
            return hit;
        }
    }
    return nullptr;
}

const Theme& UiSystem::CurrentTheme() {
    if (!_theme) {
        // Loaded on first use and kept as long as the system lives.
        _theme = std::make_shared<Theme>(Theme::Load(_world.Get<Assets>()));
    }
    return *_theme;
}

void UiSystem::RequireIcon(const std::string& name) {
    if (!name.empty() && !CurrentTheme().FindIcon(name, _fonts)) {
        throw ArgumentException("unknown icon '" + name + "'");
    }
}

void UiSystem::Add(Canvas& canvas) {
    // Among equal orders the newcomer goes last and so in front: with 0, 1, 1, 2 a new 1 lands at
    // index 3. The search needs a sorted list, so a canvas must keep its order while it is listed.
    _canvases.insert(std::ranges::upper_bound(_canvases, canvas.Order(), {}, &Canvas::Order), &canvas);
    _sheetsStale = true;
}

void UiSystem::Remove(Canvas& canvas) {
    std::erase(_canvases, &canvas);
    _sheetsStale = true;
}

const std::vector<RectTransform*>& UiSystem::Sheets() {
    // Overlays are found by walking every tree, so the list is kept until some structure changes.
    const std::uint64_t stamp = RectTransform::StructureStamp();
    // The exchange stands first so that it runs on every call. Behind a changed stamp it would be
    // skipped, and the flag left set would force a second rebuild.
    if (std::exchange(_sheetsStale, false) || stamp != _sheetsStamp) {
        _sheetsStamp = stamp;
        _sheets.clear();
        for (const Canvas* canvas : _canvases) {
            _sheets.push_back(&canvas->Element());
            // A canvas's overlays follow it directly: in front of its own elements, but behind the
            // next canvas.
            CollectOverlays(canvas->Element(), _sheets);
        }
    }
    return _sheets;
}

} // namespace Qel::Platform
