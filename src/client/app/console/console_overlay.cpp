#include "client/app/console/console_overlay.h"

#include "platform/graphics/render_quality.h"
#include "platform/input/input.h"
#include "platform/input/screen.h"
#include "platform/render/debug_ui.h"
#include "platform/render/renderer.h"
#include "platform/scene/scene_world.h"
#include "platform/services/console_commands.h"

namespace Qel::Lumo::Client {

bool MultiTapConsoleActivator::Update(const Input& input, Vector2 screenSize, float deltaTime) {
    if (_currentTimer > 0) {
        _currentTimer -= deltaTime;
    } else {
        _currentComboCount = 0;
    }
    const auto isInCorner = [](float position, float size) {
        return position >= size * (1 - ButtonViewPortSize) && position < size;
    };
    const Vector2 pointer = input.MousePosition();
    if (input.WasButtonPressed(MouseButton::Left) && isInCorner(pointer.x, screenSize.x) &&
        isInCorner(pointer.y, screenSize.y)) {
        ++_currentComboCount;
        _currentTimer = CombinationDropTimer;
    }
    if (_currentComboCount < ActivationTapCount) {
        return false;
    }
    *this = {};
    return true;
}

void ConsoleOverlay::OnPhase(FramePhase phase) {
    if (phase != FramePhase::Update) {
        return;
    }
    // A captured pointer fires weapons, wherever it was last seen.
    if (const Input& input = _world.Get<Input>(); input.CursorLock() == CursorLockMode::None) {
        isOpen |= _activator.Update(input, _world.Get<Screen>().Size(), _world.Time().unscaledDelta);
    }
    auto* ui = _world.Find<DebugUi>();
    if (ui == nullptr) {
        return;
    }
    if (isOpen) {
        ui->Panel("Console", [&] { DrawCommandLine(*ui); });
    }
    if (showsFpsGraph) {
        ui->Panel("Frame rate", [&] { DrawFpsGraph(*ui); });
    }
    if (showsRendererDebugger) {
        ui->Panel("Renderer", [&] { DrawRendererDebugger(*ui); });
    }
}

void ConsoleOverlay::DrawCommandLine(DebugUi& ui) {
    const auto& commands = _world.Get<ConsoleCommands>();
    if (ui.TextField("Command", _line)) {
        _failure = commands.Execute(std::exchange(_line, {}));
    }
    ui.SameLine();
    isOpen = !ui.Button("Close");
    ui.Label(_failure, Color::Red);
    for (const std::string& suggestion : commands.Suggest(_line)) {
        ui.Label(suggestion);
    }
}

void ConsoleOverlay::DrawFpsGraph(DebugUi& ui) {
    constexpr std::size_t FramesShown = 240;
    constexpr float ShortestFrame = 0.001F;
    if (_frameRates.size() == FramesShown) {
        _frameRates.erase(_frameRates.begin());
    }
    _frameRates.push_back(1 / std::max(_world.Time().unscaledDelta, ShortestFrame));
    ui.Label(Format("{0:F0} frames a second", _frameRates.back()));
    ui.Plot("Latest", _frameRates, std::ranges::max(_frameRates));
}

void ConsoleOverlay::DrawRendererDebugger(DebugUi& ui) {
    const RenderStats& stats = _world.Get<Renderer>().Stats();
    auto& quality = _world.Get<RenderQuality>();
    ui.Label(Format("{0} draw calls, {1} pieces", stats.drawCalls, stats.pieces));
    ui.Slider("Scale", quality.renderScale, 0.25F, 1);
    ui.Toggle("Occlusion", quality.occlusion);
    ui.Toggle("Bloom", quality.bloom);
}

} // namespace Qel::Lumo::Client
