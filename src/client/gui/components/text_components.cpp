/*
 * Writes model values to labels. Most components receive a text and set it plainly, through a
 * format or through a translation; one joins or formats a list of arguments, and one switches font
 * styles by a boolean. The timers share a base whose routine works out the time left in each frame
 * and asks the derived class to word it, until it tells the model that the time is up. Components
 * that translate get their localization manager by injection, which has to come before their first
 * text.
 */
#include "base/clock.h"
#include "client/core/localization/localization_extensions.h"
#include "client/gui/binding/model_components.h"
#include "client/gui/binding/view_component.h"
#include "client/gui/core/gui_view.h"
#include "client/gui/gui_content.h"
#include "client/gui/widgets/localizers.h"
#include "platform/assets/content_types.h"
#include "platform/ui/label.h"

namespace Qel::Lumo::Client {
namespace {

/// The text, or `format` with the text as its {0}.
class GuiViewComponentRichText final : public GuiViewComponentTextBase {
    void DescribeSettings(Fields& fields) override {
        fields.Required("label", _label);
        fields("format", _format);
    }
    void SetText(const std::string& text) override { _label->SetText(FormatOrPlain(_format, text)); }

    Ref<Label> _label;
    std::string _format;
};

using GuiViewComponentRichTextText = GuiViewComponentRichText;

/// The text as it is, tags included: for what players have typed, such as nicknames.
class GuiViewComponentText final : public GuiViewComponentTextBase {
    void DescribeSettings(Fields& fields) override { fields.Required("label", _label); }

    void SetText(const std::string& text) override {
        // Set before the text and at each change, so tags show as plain characters even if the
        // template made the label rich.
        _label->SetRich(false);
        _label->SetText(text);
    }

    Ref<Label> _label;
};

// One text for several labels, each with its own format.
class GuiViewComponentRichTextTextList final : public GuiViewComponentTextBase {
    struct Settings {
        Ref<Label> label;
        std::string format;

        void Describe(Fields& fields) {
            fields.Required("label", label);
            fields("format", format);
        }
    };

    void DescribeSettings(Fields& fields) override { fields("labels", _labels); }

    void SetText(const std::string& text) override {
        for (const Settings& entry : _labels) {
            entry.label->SetText(FormatOrPlain(entry.format, text));
        }
    }

    std::vector<Settings> _labels;
};

/// The arguments in `format`, or without one side by side.
class GuiViewComponentArrayRichText final : public GuiViewComponentBase<ModelComponentTextArgs> {
    void DescribeSettings(Fields& fields) override {
        fields.Required("label", _label);
        fields("format", _format);
    }

    void CustomInit() override {
        Follow(Model().Args, [this](const std::vector<std::string>& args) { SetText(args); });
    }

    // With the format "{0}/{1}" the arguments "3" and "10" give "3/10"; without a format they give
    // "3 10". No arguments give an empty label, not a format with its placeholders showing.
    void SetText(const std::vector<std::string>& args) {
        // Until the controller gives any, there is nothing to fill the placeholders with.
        const bool isPlain = _format.empty() || args.empty();
        _label->SetText(isPlain ? Join(" ", args)
                                : FormatWith(_format, std::vector<FormatArgument>(args.begin(), args.end())));
    }

    Ref<Label> _label;
    std::string _format;
};

/// The translation of `localizationKey` with the text as its {0}.
class GuiViewComponentLocalizedRichTextTextWithParameter final : public GuiViewComponentTextBase,
                                                                 public INeedInjection {
    void DescribeSettings(Fields& fields) override {
        fields.Required("label", _label);
        fields.Required("localizationKey", _localizationKey);
    }
    void OnLoaded() override { RequireText(Object(), _localizationKey); }
    void Inject(DiContainer& container) override { container.Fill(_localizationManager); }
    void SetText(const std::string& text) override {
        _label->SetText(_localizationManager->GetTranslate(_localizationKey, text));
    }

    Ref<Label> _label;
    std::string _localizationKey;
    // Set by Inject and used by SetText without a check.
    ILocalizationManager* _localizationManager = nullptr;
};

class GuiViewComponentRichTextFontStylesChange final : public GuiViewComponentBoolBase {
    struct FontStyles {
        bool bold = false;
        bool italic = false;
        bool upper = false;

        void Describe(Fields& fields) {
            fields("bold", bold);
            fields("italic", italic);
            fields("upper", upper);
        }
    };

    void DescribeTargets(Fields& fields) override {
        fields.Required("label", _label);
        fields("trueState", _trueState);
        fields("falseState", _falseState);
    }

    // Writes all three styles for either value, so nothing of the other state is left behind. A
    // style missing from the settings counts as off: with only bold set in trueState, false makes
    // the label plain.
    void SetValue(bool shown) override {
        const FontStyles& styles = shown ? _trueState : _falseState;
        _label->SetBold(styles.bold);
        _label->SetItalic(styles.italic);
        _label->SetUpperCase(styles.upper);
    }

    Ref<Label> _label;
    FontStyles _trueState;
    FontStyles _falseState;
};

/// Counts the model's time down by the clock, and tells the model when it has run out.
class BaseGuiViewComponentTimerText : public GuiViewComponentBase<ModelComponentTimer> {
protected:
    void DescribeSettings(Fields& fields) override { fields.Required("text", _text); }

private:
    // Called once a frame while time is left, so `remaining` is above zero here.
    virtual std::string TextFor(TimeSpan remaining) const = 0;

    void CustomInit() override {
        // A new value replaces the running countdown, so two routines do not write to the same
        // label.
        Follow(Model().Value, [this](TimeSpan remaining) { Restart(_timerUpdateProcess, CountDown(remaining)); });
    }

    Routine CountDown(TimeSpan remaining) {
        // The end is fixed once and the rest is measured against it, so slow frames add no error.
        // Ten seconds begun at 12:00:00 end at 12:00:10, even if one frame takes three of them.
        const DateTime end = Clock::UtcNow() + remaining;
        // A time of zero or less skips the loop, so the model is told at once and the label is not
        // written. After a normal run the label keeps the last text it was given.
        for (; remaining > TimeSpan::Zero(); remaining = end - Clock::UtcNow()) {
            _text->SetText(TextFor(remaining));
            co_yield NextFrame;
        }
        // Reached only when the time has run out; a countdown replaced before that does not
        // report.
        Model().OnCountdownFinished.Dispatch(this);
    }

    Ref<Label> _text;
    RoutineHandle _timerUpdateProcess;
};

/// Without a `format` it shows down to the minute. A `format` counts hours only within a day, so a countdown that can
/// run for days sets `days`: whole days then go before it in words ("3d 13:02:11").
class GuiViewComponentTimerText final : public BaseGuiViewComponentTimerText, public INeedInjection {
    void Inject(DiContainer& container) override { container.Fill(_localization); }

    void DescribeSettings(Fields& fields) override {
        BaseGuiViewComponentTimerText::DescribeSettings(fields);
        fields("format", _format);
        fields("days", _days);
    }

    // The cases go from the most specific to the least: days in words, the format alone, then the
    // built-in forms for days, hours and minutes.
    std::string TextFor(TimeSpan remaining) const override {
        // Below one day this case is passed over, so no "0d" stands before the time.
        if (!_format.empty() && _days && remaining.Days() >= 1) {
            // The whole days are taken off so that a format with a day field does not show them
            // twice. From 3 days 13:02:11 it leaves 13:02:11.
            const TimeSpan rest = remaining - TimeSpan::FromDays(remaining.Days());
            return Format("{0} {1}", _localization->GetTranslate("timer_d", remaining.Days()), rest.ToString(_format));
        }
        if (!_format.empty()) {
            // With `days` off, whole days are lost if the format has no field for them: 1 day and
            // 2 hours in hours and minutes read "02:00".
            return remaining.ToString(_format);
        }
        if (remaining.Days() >= 1) {
            // One day, 2 hours and 5 minutes give "01:02:05", which is days, hours and minutes,
            // not a time with seconds. The backslashes make the colons literal.
            return remaining.ToString(R"(dd\:hh\:mm)");
        }
        // Two hours and 5 minutes give "02:05", 5 minutes and 30 seconds give "05", and the last
        // minute reads "00".
        return remaining.ToString(remaining.Hours() >= 1 ? R"(hh\:mm)" : "mm");
    }

    std::string _format;
    // Has an effect only together with a `format`; the built-in forms show days by themselves.
    bool _days = false;
    ILocalizationManager* _localization = nullptr;
};

/// One unit only, such as "2h".
class GuiViewComponentSimpleTimerText final : public BaseGuiViewComponentTimerText, public INeedInjection {
    void Inject(DiContainer& container) override { container.Fill(_localization); }
    std::string TextFor(TimeSpan remaining) const override {
        return LocalizationExtensions::GetTimerText(*_localization, remaining);
    }

    ILocalizationManager* _localization = nullptr;
};

} // namespace

void AddTextComponents(ContentTypes& types) {
    types.Add<GuiViewComponentArrayRichText>("GuiViewComponentArrayRichText");
    types.Add<GuiViewComponentLocalizedRichTextTextWithParameter>("GuiViewComponentLocalizedRichTextTextWithParameter");
    types.Add<GuiViewComponentRichText>("GuiViewComponentRichText");
    types.Add<GuiViewComponentRichTextFontStylesChange>("GuiViewComponentRichTextFontStylesChange");
    // An alias of GuiViewComponentRichText, so templates may use either name for the same class.
    types.Add<GuiViewComponentRichTextText>("GuiViewComponentRichTextText");
    types.Add<GuiViewComponentRichTextTextList>("GuiViewComponentRichTextTextList");
    types.Add<GuiViewComponentSimpleTimerText>("GuiViewComponentSimpleTimerText");
    types.Add<GuiViewComponentText>("GuiViewComponentText");
    types.Add<GuiViewComponentTimerText>("GuiViewComponentTimerText");
}

} // namespace Qel::Lumo::Client
