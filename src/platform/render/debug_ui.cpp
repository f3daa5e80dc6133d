/*
 * Feeds the engine's input to Dear ImGui and turns what it draws into the engine's own draw list.
 * `BeginFrame` fills in the input and opens a frame, `Panel` runs its callback to declare
 * controls, and `EndFrame` renders and has `Append` copy the result into `_list`. `_inFrame`
 * guards this order, so a panel outside a frame does nothing. ImGui puts y = 0 at the top and the
 * engine at the bottom, so the pointer is flipped on the way in and the vertices and clip
 * rectangles on the way out.
 */
#include "platform/render/debug_ui.h"

#include <array>
#include <bit>
#include <cmath>
#include <utility>

#include <imgui.h>

#include "platform/input/input.h"

namespace Qel::Platform {
namespace {

// The key code itself serves as the index into ImGui's `KeysDown`, so each code listed here must
// be smaller than that array.
constexpr auto EditingKeys = std::to_array<std::pair<ImGuiKey, KeyCode>>({
    {ImGuiKey_Tab, KeyCode::Tab},
    {ImGuiKey_LeftArrow, KeyCode::LeftArrow},
    {ImGuiKey_RightArrow, KeyCode::RightArrow},
    {ImGuiKey_Home, KeyCode::Home},
    {ImGuiKey_End, KeyCode::End},
    {ImGuiKey_Delete, KeyCode::Delete},
    {ImGuiKey_Backspace, KeyCode::Backspace},
    {ImGuiKey_Enter, KeyCode::Return},
    {ImGuiKey_Escape, KeyCode::Escape},
});

// Adds one ImGui window's geometry behind what the list already holds. `list.atlas` must be set,
// as its size scales the texture coordinates.
void Append(UiDrawList& list, const ImDrawList& source, float screenHeight) {
    const auto firstVertex = static_cast<std::uint32_t>(list.vertices.size());
    const auto firstIndex = static_cast<std::uint32_t>(list.indices.size());
    const glm::vec2 atlasSize(list.atlas->width, list.atlas->height);
    for (const ImDrawVert& vertex : source.VtxBuffer) {
        // Texture coordinates go from fractions to texels: 0.5 across an atlas 512 wide becomes
        // 256.
        list.vertices.push_back({{vertex.pos.x, screenHeight - vertex.pos.y},
                                 glm::vec2(vertex.uv.x, vertex.uv.y) * atlasSize,
                                 std::bit_cast<std::array<std::uint8_t, 4>>(vertex.col)});
    }
    for (const ImDrawIdx index : source.IdxBuffer) {
        // ImGui counts vertices from the start of its own list: with 100 vertices already here,
        // index 3 becomes 103.
        list.indices.push_back(firstVertex + index);
    }
    for (const ImDrawCmd& command : source.CmdBuffer) {
        const ImVec4 clip = command.ClipRect;
        // ImGui gives the clip as left, top, right, bottom; the batch wants left, bottom, width,
        // height. On a screen 720 high, (10, 20, 110, 70) becomes (10, 650, 100, 50).
        list.batches.push_back({"", glm::ivec4(clip.x, screenHeight - clip.w, clip.z - clip.x, clip.w - clip.y),
                                firstIndex + command.IdxOffset, command.ElemCount});
    }
}

} // namespace

DebugUi::DebugUi() : _context(ImGui::CreateContext()) {
    ImGui::SetCurrentContext(_context);
    ImGuiIO& io = ImGui::GetIO();
    // Without a file name ImGui neither loads nor saves window positions, so a dragged panel is
    // back at its first place in the next run.
    io.IniFilename = nullptr;
    for (const auto& [role, key] : EditingKeys) {
        io.KeyMap[role] = static_cast<int>(key);
    }
    unsigned char* pixels = nullptr;
    io.Fonts->GetTexDataAsAlpha8(&pixels, &_atlas.width, &_atlas.height);
    // The pixels belong to ImGui's font atlas, so they are copied, at one byte per texel.
    _atlas.pixels.assign(pixels, pixels + _atlas.width * _atlas.height);
}

DebugUi::~DebugUi() {
    ImGui::DestroyContext(_context);
}

void DebugUi::BeginFrame(const Input& input, Vector2 screenSize, float deltaTime) {
    constexpr float ShortestFrame = 1e-4F;
    ImGui::SetCurrentContext(_context);
    // A frame that nobody ended is dropped here without being drawn, since ImGui does not accept a
    // second `NewFrame` before the first has ended.
    if (std::exchange(_inFrame, true)) {
        ImGui::EndFrame();
    }
    ImGuiIO& io = ImGui::GetIO();
    io.DisplaySize = {screenSize.x, screenSize.y};
    // The one font is made for a screen of 720 lines; a taller one shows it larger, so that it stays readable.
    constexpr float FontScreenHeight = 720;
    // Only whole factors are used: 1440 lines give 2, 1080 give 1, and 600 would give 0 but for
    // the lower limit.
    io.FontGlobalScale = std::max(1.0F, std::floor(screenSize.y / FontScreenHeight));
    // ImGui requires a time step above zero, which a paused or very quick frame may not have.
    io.DeltaTime = std::max(deltaTime, ShortestFrame);
    io.MousePos = {input.MousePosition().x, screenSize.y - input.MousePosition().y};
    // A click pressed and released between two frames is no longer held, so the press counts too
    // and shows as down for one frame. The keys below do the same.
    io.MouseDown[0] = input.IsButtonHeld(MouseButton::Left) || input.WasButtonPressed(MouseButton::Left);
    io.MouseWheel = input.ScrollDelta().y;
    for (const auto& [role, key] : EditingKeys) {
        io.KeysDown[io.KeyMap[role]] = input.IsKeyHeld(key) || input.WasKeyPressed(key);
    }
    io.AddInputCharactersUTF8(input.TypedText().c_str());
    // `NewFrame` reads the input set above, so whatever is set after it waits for the next frame.
    ImGui::NewFrame();
}

// The returned list is a member that the next completed frame overwrites, and its atlas pointer
// leads into this object.
const UiDrawList& DebugUi::EndFrame() {
    if (!std::exchange(_inFrame, false)) {
        return _list;
    }
    ImGui::Render();
    const ImDrawData& data = *ImGui::GetDrawData();
    // The list starts afresh, with its atlas in place before `Append` reads the size.
    _list = {.atlas = &_atlas};
    for (const ImDrawList* source : std::span(data.CmdLists, static_cast<std::size_t>(data.CmdListsCount))) {
        Append(_list, *source, data.DisplaySize.y);
    }
    return _list;
}

// `NewFrame` works these flags out, so the answer dates from the last `BeginFrame`.
bool DebugUi::WantsInput() const {
    ImGui::SetCurrentContext(_context);
    return ImGui::GetIO().WantCaptureMouse || ImGui::GetIO().WantTextInput;
}

void DebugUi::Panel(const std::string& title, const std::function<void()>& contents, PanelPlace place) {
    if (!_inFrame) {
        return;
    }
    if (place != PanelPlace::Free) {
        // Fractions of the screen, from its top left, and of the panel that lies there.
        constexpr float Margin = 0.01F;
        const ImVec2 anchors[] = {{Margin, Margin}, {0.5F, Margin}, {1 - Margin, Margin}, {1 - Margin, 1 - Margin}};
        const ImVec2 pivots[] = {{0, 0}, {0.5F, 0}, {1, 0}, {1, 1}};
        // `Free` is 0 and has no entry, hence the minus one, and both tables follow the order of
        // `PanelPlace`. `TopRight` is 3 and takes entry 2: on a screen 1000 wide, the panel's
        // right edge lies at 990.
        const auto index = static_cast<std::size_t>(place) - 1;
        const ImVec2 screen = ImGui::GetIO().DisplaySize;
        ImGui::SetNextWindowPos({anchors[index].x * screen.x, anchors[index].y * screen.y}, ImGuiCond_FirstUseEver,
                                pivots[index]);
    }
    // ImGui wants an `End` for every `Begin`, even one that returned false. The destructor sees to
    // it when `contents` throws as well.
    struct Closer {
        ~Closer() { ImGui::End(); }
    } closer;
    if (ImGui::Begin(title.c_str(), nullptr, ImGuiWindowFlags_AlwaysAutoResize)) {
        contents();
    }
}

bool DebugUi::Section(const std::string& title) {
    return ImGui::CollapsingHeader(title.c_str());
}

void DebugUi::SameLine() {
    ImGui::SameLine();
}

void DebugUi::Label(const std::string& text, Color color) {
    // The text goes through "%s" so that a percent sign in it is not read as a format.
    ImGui::TextColored({color.r, color.g, color.b, color.a}, "%s", text.c_str());
}

void DebugUi::Plot(const std::string& label, std::span<const float> values, float top) {
    constexpr float Height = 60;
    ImGui::PlotLines(label.c_str(), values.data(), static_cast<int>(values.size()), 0, nullptr, 0, top, {0, Height});
}

bool DebugUi::Button(const std::string& label) {
    return ImGui::Button(label.c_str());
}

bool DebugUi::Toggle(const std::string& label, bool& value) {
    return ImGui::Checkbox(label.c_str(), &value);
}

bool DebugUi::Slider(const std::string& label, float& value, float min, float max) {
    return ImGui::SliderFloat(label.c_str(), &value, min, max);
}

bool DebugUi::Choice(const std::string& label, int& chosen, std::span<const std::string> options) {
    std::vector<const char*> texts;
    for (const std::string& option : options) {
        texts.push_back(option.c_str());
    }
    // ImGui reads the pointers during this call alone, so the temporary array is enough.
    return ImGui::Combo(label.c_str(), &chosen, texts.data(), static_cast<int>(texts.size()));
}

bool DebugUi::TextField(const std::string& label, std::string& text) {
    constexpr std::size_t RoomToType = 256;
    // ImGui edits in place and cannot grow the string, so zeros make room first. One of them must
    // remain as the terminator, which leaves 255 bytes to add in a call.
    text.append(RoomToType, '\0');
    const bool entered =
        ImGui::InputText(label.c_str(), text.data(), text.size(), ImGuiInputTextFlags_EnterReturnsTrue);
    // Cuts the unused zeros off again, whether or not Return was pressed: "abc" grows to 259
    // bytes, and after a typed "d" ends at 4.
    text.resize(text.find('\0'));
    return entered;
}

} // namespace Qel::Platform
