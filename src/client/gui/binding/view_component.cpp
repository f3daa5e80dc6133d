/*
 * Binds a view component to its model component and undoes that again. `Init` checks the model,
 * drops an earlier binding and calls `CustomInit`, where subclasses subscribe and start routines.
 * The component records both, so `Detach` can end them on unbinding, on a failed init and on
 * destruction.
 */
#include "client/gui/binding/view_component.h"

#include "client/core/routines/routine_processor.h"
#include "client/gui/core/gui_exceptions.h"
#include "client/gui/core/gui_view.h"

namespace Qel::Lumo::Client {

void IGuiViewComponent::Init(std::shared_ptr<ModelComponentBase> model, IProcessAggregator* processAggregator) {
    // Checked before `Uninit`, so a refused model leaves the present binding as it was.
    if (!model || !Accepts(*model)) {
        throw Exception(
            Format("Can't init component: {0}/{1}. Model can't be cast to TModelComponent. Got model of type {2}", _id,
                   Object().Name(), model ? ClassNameOf(*model) : "null"));
    }
    Uninit();
    _model = std::move(model);
    _processAggregator = processAggregator;
    _isBound = true;
    try {
        CustomInit();
    } catch (const std::exception&) {
        // Ends what a half-done `CustomInit` had started. `CustomUninit` isn't called on this
        // path.
        Detach();
        throw ArgumentException(Format("can't init component:{0}/{1}", _id, Object().Name()), std::current_exception());
    }
}

void IGuiViewComponent::Uninit() {
    if (_isBound) {
        // By the time `CustomUninit` runs, `Processes()` throws, while the model can still be
        // read.
        Detach();
        CustomUninit();
    }
}

void IGuiViewComponent::Detach() {
    _isBound = false;
    _processAggregator = nullptr;
    _subscriptions.Unsubscribe();
    // A dispatch that is under way skips this component's handlers too.
    _subscriptions.InvalidateHandles();
    // The list is emptied before the first routine is stopped, so a stop that leads back into this
    // component doesn't disturb the loop.
    for (const RoutineHandle& routine : std::exchange(_routines, {})) {
        StopSilently(routine);
    }
}

void IGuiViewComponent::Describe(Fields& fields) {
    fields("id", _id);
    DescribeSettings(fields);
}

ModelComponentBase& IGuiViewComponent::UntypedModel() const {
    if (!_model) {
        throw NullReferenceException(Format("{0}. ID: '{1}' model is null. Maybe not inited", ClassNameOf(*this), _id));
    }
    return *_model;
}

IProcessAggregator& IGuiViewComponent::Processes() const {
    if (!_processAggregator) {
        throw NullReferenceException(Format("{0}. ID: '{1}' has no process aggregator", ClassNameOf(*this), _id));
    }
    return *_processAggregator;
}

RoutineHandle IGuiViewComponent::Run(Routine routine) {
    // Drops finished handles, so that the list doesn't grow with every run.
    std::erase_if(_routines, [](const RoutineHandle& kept) { return kept->IsCompleted(); });
    return _routines.emplace_back(Processes().Register(std::move(routine)));
}

void IGuiViewComponent::Restart(RoutineHandle& running, Routine routine) {
    Processes().UnregisterIEnumerateProcessor(running);
    running = Run(std::move(routine));
}

void IGuiViewComponent::EveryFrame(std::function<void()> step) {
    Run(Routine::Repeating(std::move(step)));
}

GUIWidget& IGuiViewComponent::HostView(const Ref<GUIWidget>& factory) const {
    return factory ? *factory : Object().Get<GUIWidget>();
}

void GuiViewComponentBoolBase::CustomInit() {
    // `InnerSetValue` applies `value != _invert`: with `invert` on, a model value of true reaches
    // `SetValue` as false.
    Follow(Model().Value, [this](bool value) { InnerSetValue(value); });
}

void GuiViewComponentBoolBase::DescribeSettings(Fields& fields) {
    fields("invert", _invert);
    DescribeTargets(fields);
}

void GuiViewComponentTextBase::CustomInit() {
    Follow(Model().Text, [this](const Maybe<std::string>& text) { SetText(text.GetOrElse("")); });
}

std::string FormatOrPlain(const std::string& format, const std::string& text) {
    // "Lv {0}" with "7" gives "Lv 7"; an empty format gives "7".
    return format.empty() ? text : Format(format, text);
}

} // namespace Qel::Lumo::Client
