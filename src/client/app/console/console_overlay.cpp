/*
 * Opens and draws the developer's windows once a frame, in the Update phase. The tap detector can
 * only open the console; the Close button shuts it. The other panels follow public flags, which
 * console commands or the renderer panel's own toggle set. The flags are read anew each frame, so
 * a panel appears or goes without further calls.
 */
#include "client/app/console/console_overlay.h"

#include <cmath>

#include "platform/graphics/render_quality.h"
#include "platform/input/input.h"
#include "platform/input/screen.h"
#include "platform/render/debug_ui.h"
#include "platform/render/renderer.h"
#include "platform/scene/scene_world.h"
#include "platform/services/console_commands.h"
#include "platform/services/frame_timings.h"

namespace Qel::Lumo::Client {

bool MultiTapConsoleActivator::Update(const Input& input, Vector2 screenSize, float deltaTime) {
    // The count is dropped in the first call that finds the timer already run out, so a tap in the
    // very frame in which it runs out still counts.
    if (_currentTimer > 0) {
        _currentTimer -= deltaTime;
    } else {
        _currentComboCount = 0;
    }
    const auto isInCorner = [](float position, float size) {
        // On a screen of 1920 by 1080 this accepts x from about 1536 and y from about 864. The top
        // corner has the high y, so y is taken to grow upwards.
        return position >= size * (1 - ButtonViewPortSize) && position < size;
    };
    const Vector2 pointer = input.MousePosition();
    if (input.WasButtonPressed(MouseButton::Left) && isInCorner(pointer.x, screenSize.x) &&
        isInCorner(pointer.y, screenSize.y)) {
        ++_currentComboCount;
        // Each tap starts the wait afresh: the limit of 0.4 seconds is between two taps, not for
        // all six.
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
        // The `|=` lets the taps open the console but never close it. While the pointer is
        // captured Update isn't called, so the combination's timer stands still.
        isOpen |= _activator.Update(input, _world.Get<Screen>().Size(), _world.Time().unscaledDelta);
    }
    // Gizmos come before the search for the debug UI, since they don't need it.
    if (showsGizmos) {
        _gizmos.Draw(_world, _world.Time().unscaledDelta);
    }
    auto* ui = _world.Find<DebugUi>();
    if (ui == nullptr) {
        return;
    }
    if (isOpen) {
        ui->Panel("Console", [&] { DrawCommandLine(*ui); }, PanelPlace::Top);
    }
    if (showsFpsGraph) {
        ui->Panel("Frame rate", [&] { DrawFpsGraph(*ui); }, PanelPlace::TopRight);
    }
    if (showsRendererDebugger) {
        ui->Panel("Renderer", [&] { DrawRendererDebugger(*ui); }, PanelPlace::BottomRight);
    }
}

void ConsoleOverlay::DrawCommandLine(DebugUi& ui) {
    const auto& commands = _world.Get<ConsoleCommands>();
    if (ui.TextField("Command", _line)) {
        // The exchange clears the field for the next command. The result replaces the last
        // failure, so an old message doesn't outlive the next command.
        _failure = commands.Execute(std::exchange(_line, {}));
    }
    ui.SameLine();
    isOpen = !ui.Button("Close");
    ui.Label(_failure, Color::Red);
    // Enough to find one's way by typing on, without covering the game.
    constexpr std::size_t SuggestionsShown = 12;
    // Asked after the command has run, so in that frame the suggestions are those for the emptied
    // line.
    const std::vector<std::string> suggestions = commands.Suggest(_line);
    for (std::size_t index = 0; index < std::min(suggestions.size(), SuggestionsShown); ++index) {
        ui.Label(suggestions[index]);
    }
    if (suggestions.size() > SuggestionsShown) {
        ui.Label(Format("... and {0} more", suggestions.size() - SuggestionsShown), Color::Gray);
    }
}

void ConsoleOverlay::DrawFpsGraph(DebugUi& ui) {
    constexpr std::size_t FramesShown = 240;
    constexpr float ShortestFrame = 0.001F;
    // Drops the oldest rate before adding the new one, so the graph never holds more than 240
    // frames.
    if (_frameRates.size() == FramesShown) {
        _frameRates.erase(_frameRates.begin());
    }
    // A frame counts as at least 0.001 seconds, which caps the rate at 1000 and avoids a division
    // by zero.
    _frameRates.push_back(1 / std::max(_world.Time().unscaledDelta, ShortestFrame));
    ui.Label(Format("{0:F0} frames a second", _frameRates.back()));
    const auto* timings = _world.Find<FrameTimings>();
    if (timings != nullptr && timings->GetLatest() && !std::isnan(timings->GetLatest()->gpuFrameTime)) {
        ui.Label(Format("{0:F1} ms a frame on the graphics card", timings->GetLatest()->gpuFrameTime));
    }
    // Headroom above the highest, so that a steady rate draws a line below the top edge.
    constexpr float Headroom = 1.25F;
    // A highest rate of 60 puts the top edge at 75. The maximum needs a list that isn't empty,
    // which the push above ensures.
    ui.Plot("Latest", _frameRates, std::ranges::max(_frameRates) * Headroom);
}

void ConsoleOverlay::DrawRendererDebugger(DebugUi& ui) {
    const RenderStats& stats = _world.Get<Renderer>().Stats();
    auto& quality = _world.Get<RenderQuality>();
    ui.Label(Format("{0} draw calls, {1} pieces", stats.drawCalls, stats.pieces));
    ui.Slider("Scale", quality.renderScale, 0.25F, 1);
    ui.Toggle("Occlusion", quality.occlusion);
    ui.Toggle("Bloom", quality.bloom);
    ui.Toggle("Gizmos", showsGizmos);
}

} // namespace Qel::Lumo::Client
