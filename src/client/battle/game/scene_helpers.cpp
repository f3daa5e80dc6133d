/*
 * Small components for battle scenes: two count down frame time and then act, one reacts to its
 * object's destruction, and one is a text line for developers. Describe names the fields that can
 * be set from outside the code.
 */
#include "client/battle/game/scene_helpers.h"

#include "base/log_sink.h"
#include "platform/animation/clip_player.h"
#include "platform/assets/asset_fields.h"
#include "platform/input/input.h"
#include "platform/render/debug_ui.h"
#include "platform/scene/scene_world.h"

namespace Qel::Lumo::Client {

void DestroyTimer::Describe(Fields& fields) {
    fields("timer", timer);
}

void DestroyTimer::OnUpdate() {
    timer -= Time().delta;
    // With 0.05 s left and frames of 0.02 s, the third update destroys the object; a timer of 0
    // does so on the first.
    if (timer <= 0) {
        Object().Destroy();
    }
}

void SpawnOnDestroy::Describe(Fields& fields) {
    fields("spawnObjects", spawnObjects);
}

void SpawnOnDestroy::OnDestroyed() {
    for (const Ref<SceneObject>& original : spawnObjects) {
        // The copy takes the place of the destroyed object but keeps the template's own rotation.
        World().Instantiate(*original, Object().Position(), original->Rotation());
    }
}

void LevelAnimator::Describe(Fields& fields) {
    fields("startAnimationDelay", _startAnimationDelay);
    fields("levelAnimation", _levelAnimation);
}

void LevelAnimator::OnUpdate() {
    _startAnimationDelay -= Time().delta;
    if (_startAnimationDelay <= 0) {
        // Disabling the component makes this happen once; otherwise each later update would start
        // the animation again.
        SetEnabled(false);
        LogSink::Write(LogLevel::Info, "Start Level Animation");
        _levelAnimation->Play();
    }
}

void RukDebugConsole::OnUpdate() {
    constexpr float MinSecondsBetweenToggles = 0.5F;
    _keyTime += Time().delta;
    // Editing is skipped in the frame of this key, so the backquote that opens the line is not
    // typed into it.
    if (World().Get<Input>().WasKeyPressed(KeyCode::BackQuote)) {
        if (_keyTime >= MinSecondsBetweenToggles) {
            _showConsole = !_showConsole;
            _input.clear();
            _keyTime = 0;
        }
    } else if (_showConsole) {
        Edit();
    }
}

void RukDebugConsole::Edit() {
    const Input& keys = World().Get<Input>();
    // Typed text is added before the strokes are handled, so a Backspace in the same frame can
    // remove it.
    _input += keys.TypedText();
    for (const KeyCode key : keys.KeyStrokes()) {
        if (key == KeyCode::Backspace && !_input.empty()) {
            // A letter may be several bytes long.
            const auto isContinuation = [](char byte) { return (byte & 0xC0) == 0x80; };
            // For the bytes 61 C3 A9, the loop removes A9 and the pop after it C3, which leaves
            // 61.
            while (_input.size() > 1 && isContinuation(_input.back())) {
                _input.pop_back();
            }
            _input.pop_back();
        }
    }
    if (keys.WasKeyPressed(KeyCode::Return)) {
        LogSink::Write(LogLevel::Info, _input);
        _showConsole = false;
    } else if (auto* ui = World().Find<DebugUi>()) {
        ui->Panel("Console", [&] { ui->Label(_input + "_"); });
    }
}

} // namespace Qel::Lumo::Client
