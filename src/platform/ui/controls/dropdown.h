#pragma once

#include <string>
#include <vector>

#include "platform/ui/controls/control.h"

namespace Qel::Platform {

class Label;

/// One of several texts. A click opens the popup with a copy of the item, a hidden button with a label, for each
/// option; choosing one, or pressing anywhere else, closes it.
class Dropdown : public Control {
public:
    Signal<int> ValueChanged;

    void Describe(Fields& fields) override;

    const std::vector<std::string>& Options() const { return _options; }
    void SetOptions(std::vector<std::string> options);
    /// The index of the chosen option, or -1 for none.
    int Value() const { return _value; }
    void SetValue(int index);
    void SetValueWithoutNotify(int index);

    bool IsOpen() const;
    void Open();
    void Close();

    void OnPointerClick(const PointerEvent& event) override;

private:
    void OnCreated() override { SetValueWithoutNotify(_value); }
    void OnLateUpdate() override;
    void AddEntry(int index);

    std::vector<std::string> _options;
    int _value = 0;
    Ref<Label> _label;
    Ref<SceneObject> _popup;
    Ref<SceneObject> _item;
    float _maxHeight = 360;
    std::vector<Ref<SceneObject>> _entries;
};

} // namespace Qel::Platform
