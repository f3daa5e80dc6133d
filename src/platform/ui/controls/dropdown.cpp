#include "platform/ui/controls/dropdown.h"

#include "platform/scene/scene_world.h"
#include "platform/ui/label.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/ui_system.h"

namespace Qel::Platform {

void Dropdown::Describe(Fields& fields) {
    fields("options", _options);
    fields("value", _value);
    fields("label", _label);
    fields("popup", _popup);
    fields("item", _item);
    fields("maxHeight", _maxHeight);
    Control::Describe(fields);
}

void Dropdown::SetOptions(std::vector<std::string> options) {
    Close();
    _options = std::move(options);
    SetValueWithoutNotify(std::max(_value, 0));
}

void Dropdown::SetValue(int index) {
    const int before = _value;
    SetValueWithoutNotify(index);
    if (_value != before) {
        ValueChanged.Raise(_value);
    }
}

void Dropdown::SetValueWithoutNotify(int index) {
    _value = std::clamp(index, -1, static_cast<int>(_options.size()) - 1);
    _label->SetText(_value < 0 ? std::string() : At(_options, _value));
}

bool Dropdown::IsOpen() const {
    return _popup->IsActive();
}

void Dropdown::Open() {
    if (IsOpen() || _options.empty()) {
        return;
    }
    _popup->SetActive(true);
    for (int index = 0; index < std::ssize(_options); ++index) {
        AddEntry(index);
    }
    RectTransform& popup = RectTransform::Of(*_popup);
    const float height = RectTransform::Of(*_item->Parent()).PreferredSize(Axis::Y);
    popup.SetSize({popup.Size().x, std::min(height, _maxHeight)});
    Ui().SetFocus(&Object());
}

void Dropdown::AddEntry(int index) {
    SceneObject& entry = World().Instantiate(*_item, _item->Parent());
    entry.SetActive(true);
    if (auto* label = entry.FindInChildren<Label>()) {
        label->SetText(At(_options, index));
        label->SetBold(index == _value);
    }
    entry.Get<Button>().Clicked.Add([this, index] {
        Close();
        SetValue(index);
    });
    _entries.emplace_back(entry);
}

void Dropdown::Close() {
    for (const Ref<SceneObject>& entry : std::exchange(_entries, {})) {
        entry->SetActive(false);
        entry->Destroy();
    }
    _popup->SetActive(false);
}

void Dropdown::OnPointerClick(const PointerEvent&) {
    if (IsOpen()) {
        Close();
    } else if (IsUsable()) {
        Open();
    }
}

void Dropdown::OnLateUpdate() {
    const SceneObject* focus = Ui().Focus();
    if (IsOpen() && (focus == nullptr || !focus->IsWithin(Object()))) {
        Close();
    }
}

} // namespace Qel::Platform
