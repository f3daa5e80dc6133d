#include "platform/ui/controls/input_field.h"

#include "platform/input/input.h"
#include "platform/scene/scene_world.h"
#include "platform/ui/label.h"
#include "platform/ui/painter.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/shapes.h"
#include "platform/ui/ui_system.h"

namespace Qel::Platform {
namespace {

constexpr float BlinkSeconds = 1;
/// In ems, from the baseline.
constexpr Rect CaretShape{0, -0.2f, 0.07f, 1.05f};

bool IsReturn(KeyCode key) {
    return key == KeyCode::Return || key == KeyCode::KeypadEnter;
}

int LengthOf(std::u32string_view text) {
    return static_cast<int>(text.size());
}

} // namespace

void InputField::Describe(Fields& fields) {
    fields("text", _text);
    fields("label", _label);
    fields("placeholder", _placeholder);
    fields("limit", _limit); // characters; 0 for none
    fields("multiline", _multiline);
    Control::Describe(fields);
}

void InputField::OnCreated() {
    SetTextWithoutNotify(_text);
}

void InputField::SetText(std::string text) {
    if (text != _text) {
        SetTextWithoutNotify(text);
        ValueChanged.Raise(text);
    }
}

void InputField::SetTextWithoutNotify(std::string text) {
    _text = std::move(text);
    _caret = std::min(_caret, static_cast<int>(Text::CodePointCount(_text)));
    _label->SetRich(false);
    _label->SetText(_text);
    if (_placeholder) {
        _placeholder->SetActive(_text.empty());
    }
}

bool InputField::IsFocused() const {
    return Ui().Focus() == &Object() && IsUsable();
}

void InputField::Focus() {
    Ui().SetFocus(&Object());
    _caret = static_cast<int>(Text::CodePointCount(_text));
}

void InputField::OnPointerDown(const PointerEvent& event) {
    Control::OnPointerDown(event);
    const TextBlock& block = _label->Arranged();
    const float toBaseline = _label->ShownSize() * FontLibrary::CapHeight / 2;
    const Vector2 point = _label->Element().ScreenToLocal(event.position) - Vector2{0, toBaseline};
    const auto remoteness = [&](std::size_t index) {
        const Vector2 offset = block.CaretAt(index) - point;
        return std::pair(std::abs(offset.y), std::abs(offset.x));
    };
    std::size_t nearest = 0;
    for (std::size_t index = 1; index <= block.Letters().size(); ++index) {
        nearest = remoteness(index) < remoteness(nearest) ? index : nearest;
    }
    _caret = static_cast<int>(nearest);
    _lastEditTime = Time().unscaledNow;
}

void InputField::OnUpdate() {
    const Input& input = World().Get<Input>();
    if ((input.TypedText().empty() && input.KeyStrokes().empty()) || !IsFocused()) {
        return;
    }
    _lastEditTime = Time().unscaledNow;
    std::u32string text = Text::ToCodePoints(_text);
    for (const char32_t character : Text::ToCodePoints(input.TypedText())) {
        if (character >= U' ') {
            Type(text, character);
        }
    }
    for (const KeyCode key : input.KeyStrokes()) {
        Edit(text, key);
    }
    const bool submitted = !_multiline && std::ranges::any_of(input.KeyStrokes(), IsReturn);
    if (submitted || input.WasKeyPressed(KeyCode::Escape)) {
        Ui().SetFocus(nullptr);
    }
    SetText(Text::FromCodePoints(text));
    if (submitted) {
        Submitted.Raise(std::string(_text));
    }
}

void InputField::Type(std::u32string& text, char32_t character) {
    if (_validator) {
        character = _validator(text, _caret, character);
        _caret = std::clamp(_caret, 0, LengthOf(text));
    }
    if (character != 0 && (_limit <= 0 || LengthOf(text) < _limit)) {
        text.insert(text.begin() + _caret++, character);
    }
}

void InputField::Edit(std::u32string& text, KeyCode key) {
    if (key == KeyCode::Backspace && _caret > 0) {
        text.erase(text.begin() + --_caret);
    } else if (key == KeyCode::Delete && _caret < LengthOf(text)) {
        text.erase(text.begin() + _caret);
    } else if (key == KeyCode::LeftArrow || key == KeyCode::RightArrow) {
        _caret = std::clamp(_caret + (key == KeyCode::LeftArrow ? -1 : 1), 0, LengthOf(text));
    } else if (key == KeyCode::Home || key == KeyCode::End) {
        _caret = key == KeyCode::Home ? 0 : LengthOf(text);
    } else if (IsReturn(key) && _multiline) {
        Type(text, U'\n');
    }
}

void InputField::Draw(Painter& painter) {
    if (!IsFocused() || Repeat(Time().unscaledNow - _lastEditTime, BlinkSeconds) > BlinkSeconds / 2) {
        return;
    }
    const Painter::Scope scope(painter);
    painter.Place(_label->Element().ScreenPlacement());
    const Vector2 pen = _label->Arranged().CaretAt(static_cast<std::size_t>(_caret));
    const float size = _label->ShownSize();
    const Rect caret = Rect::FromMinMax(pen + CaretShape.Min() * size, pen + CaretShape.Max() * size);
    painter.Fill(Figure{UiShape::Box, painter.Snap(caret)}, {_label->GetColor()});
}

} // namespace Qel::Platform
