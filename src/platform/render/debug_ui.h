#pragma once

#include <functional>
#include <span>
#include <string>

#include "platform/math/color.h"
#include "platform/math/vector.h"
#include "platform/ui/draw_list.h"

struct ImGuiContext;

namespace Qel::Platform {

class Input;

/// Where a panel first appears; the developer may drag it from there.
enum class PanelPlace { Free, TopLeft, Top, TopRight, BottomRight };

/// Immediate-mode windows for developers. It needs no window itself: each frame ends in a plain draw list.
/// Controls are declared inside `Panel`, between `BeginFrame` and `EndFrame`, and return whether they were used.
class DebugUi {
public:
    DebugUi();
    ~DebugUi();
    DebugUi(const DebugUi&) = delete;
    DebugUi& operator=(const DebugUi&) = delete;

    void BeginFrame(const Input& input, Vector2 screenSize, float deltaTime);
    /// Outside a frame, the list of the last one.
    const UiDrawList& EndFrame();

    /// Whether the pointer is over a panel or a field is being typed in, so that the game should not react.
    bool WantsInput() const;

    void Panel(const std::string& title, const std::function<void()>& contents, PanelPlace place = PanelPlace::Free);
    /// A heading that folds what follows; true while open.
    bool Section(const std::string& title);
    void SameLine();

    void Label(const std::string& text, Color color = Color::White);
    void Plot(const std::string& label, std::span<const float> values, float top);
    bool Button(const std::string& label);
    bool Toggle(const std::string& label, bool& value);
    bool Slider(const std::string& label, float& value, float min, float max);
    bool Choice(const std::string& label, int& chosen, std::span<const std::string> options);
    /// Used when Return is pressed; `text` follows every key.
    bool TextField(const std::string& label, std::string& text);

private:
    ImGuiContext* _context;
    UiAtlasImage _atlas;
    UiDrawList _list;
    bool _inFrame = false;
};

} // namespace Qel::Platform
