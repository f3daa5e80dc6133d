#pragma once

#include <functional>
#include <string>

#include "platform/input/key_code.h"
#include "platform/ui/controls/control.h"

namespace Qel::Platform {

class Label;

/// Text that the player types. It has the keyboard from a press on it until Return, Escape or a press elsewhere.
class InputField final : public Control {
public:
    /// Judges a typed character. It may rewrite the text and the caret, and returns what to insert there, or 0.
    using Validator = std::function<char32_t(std::u32string& text, int& caret, char32_t typed)>;

    Signal<const std::string&> ValueChanged;
    /// Return was pressed in a field of one line.
    Signal<const std::string&> Submitted;

    void Describe(Fields& fields) override;

    const std::string& Text() const { return _text; }
    void SetText(std::string text);
    void SetTextWithoutNotify(std::string text);
    void SetValidator(Validator validator) { _validator = std::move(validator); }

    bool IsFocused() const;
    /// Takes the keyboard, with the caret at the end.
    void Focus();

    void OnPointerDown(const PointerEvent& event) override;
    void Draw(Painter& painter) override;

private:
    void OnCreated() override;
    void OnUpdate() override;

    void Type(std::u32string& text, char32_t character);
    void Edit(std::u32string& text, KeyCode key);

    std::string _text;
    Ref<Label> _label;
    Ref<SceneObject> _placeholder;
    int _limit = 0;
    bool _multiline = false;
    Validator _validator;
    int _caret = 0;
    float _lastEditTime = 0;
};

} // namespace Qel::Platform
