/*
 * Puts translated texts into labels. When content is loaded, each localizer checks its keys
 * through `RequireText`, so a misspelt key fails there and not when the text is shown. `Localize`
 * later asks the given manager for the translations, fills the format and passes the result to the
 * base's `Show`, which finds the label.
 */
#include "client/gui/widgets/localizers.h"

#include "base/text.h"
#include "client/gui/binding/view_component.h"
#include "client/gui/core/gui_view.h"
#include "client/gui/gui_content.h"
#include "platform/assets/assets.h"
#include "platform/ui/label.h"
#include "shared/foundation/log.h"

namespace Qel::Lumo::Client {
namespace {

const Logger Log("Qel.Lumo.Client.UI.GuiSystem.RichTextLocalizer");

/// Base of the localizers. The label is the one on their own object, unless they name another.
class TextLocalizer : public SceneComponent, public ITextLocalizer {
protected:
    void Show(std::string text) const {
        // Looked up at every call; a label named in content wins over the one on the object.
        if (Label* label = _label ? _label.Get() : Object().Find<Label>()) {
            label->SetText(std::move(text));
        } else {
            // A missing label is reported and the text dropped, so the other localizers can carry
            // on.
            Log.Error("Label for localization is null. SceneObjectName: {0}. Path: /{1}", Object().Name(),
                      Object().Path());
        }
    }

    Ref<Label> _label;
};

/// The translation of a key, as the {0} of `format` if there is one.
class RichTextLocalizer final : public TextLocalizer {
public:
    void Describe(Fields& fields) override {
        fields("localizeKey", _localizeKey);
        fields("label", _label);
        fields("format", _format);
    }
    void OnLoaded() override { RequireText(Object(), _localizeKey); }

    void Localize(const ILocalizationManager& localizationManager) override {
        Show(FormatOrPlain(_format, localizationManager.GetTranslate(_localizeKey)));
    }

private:
    std::string _localizeKey;
    std::string _format;
};

using UiLocalizer = RichTextLocalizer;

/// `format` filled with the translations of several keys.
class RichTextMultiFormatLocalizer final : public TextLocalizer {
public:
    void Describe(Fields& fields) override {
        fields("localizeKeys", _localizeKeys);
        fields("label", _label);
        fields("format", _format);
    }

    void OnLoaded() override {
        for (const std::string& key : _localizeKeys) {
            RequireText(Object(), key);
        }
    }

    void Localize(const ILocalizationManager& localizationManager) override {
        std::vector<std::string> texts;
        for (const std::string& key : _localizeKeys) {
            texts.push_back(localizationManager.GetTranslate(key));
        }
        // The order of the keys decides the placeholders: the first key's text fills {0}, the
        // second's {1}.
        Show(FormatWith(_format, std::vector<FormatArgument>(texts.begin(), texts.end())));
    }

private:
    std::vector<std::string> _localizeKeys;
    std::string _format = "{0}";
};

} // namespace

void RequireText(const SceneObject& user, const std::string& key) {
    // English serves as the reference whatever language is in use, so a gap in another language is
    // not noticed here.
    const Document& texts =
        user.World().Get<Assets>().ReadDocument(std::string(ManagerLocalization::LocalizationFolder) + "/English");
    const auto isKey = [&key](const Document::Member& text) { return Text::EqualsIgnoreCase(text.name, key); };
    // The exact lookup comes first and spares the scan over all texts in the usual case. The scan
    // ignores case, so "Menu_Play" passes if the file has "menu_play".
    if (!texts.Find(key) && std::ranges::none_of(texts.AsMap(), isKey)) {
        throw KeyNotFoundException(Format("there is no text '{0}'", key));
    }
}

void AddLocalizers(ContentTypes& types) {
    types.Add<RichTextLocalizer>("RichTextLocalizer");
    types.Add<RichTextMultiFormatLocalizer>("RichTextMultiFormatLocalizer");
    // The same class as `RichTextLocalizer`, under a second name.
    types.Add<UiLocalizer>("UiLocalizer");
}

} // namespace Qel::Lumo::Client
