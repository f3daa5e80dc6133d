/*
 * Feeds the message channels of the battle's screen, each of which owns one list in the screen's
 * model. Adding a message either shows it at once or queues it, and Execute removes messages whose
 * view has reported completion. The id is the key in the list, so it must be unique among the
 * messages that the list holds.
 */
#include "client/battle/hud/messages/game_messages.h"

#include "client/core/localization/localization_manager.h"

namespace Qel::Lumo::Client {

GameMessage::GameMessage(std::uint32_t id, const std::string& message, const std::string& view) : _id(id) {
    _model->Text("viewDescription", view);
    _model->Text("message", message);
}

void GameMessage::ShowIn(ModelComponentDictionaryComponentsContainer& list) const {
    // The model joins the list before the event fires, so that a view bound through the list can
    // already be listening.
    list.Model.Add(ToText(_id), _model);
    _animation->OnEvent.Dispatch(this);
}

void CommonMessagesProcessor::Add(const std::string& message, const std::string& view) {
    _messages.emplace_back(_counter++, message, view).ShowIn(_list);
}

void CommonMessagesProcessor::Execute() {
    // The limit is applied here and not in Add: with a limit of 3 and 5 messages, the two oldest
    // leave at the next call.
    for (; _messages.size() > _maxCount; _messages.pop_front()) {
        _messages.front().RemoveFrom(_list);
    }
    std::erase_if(_messages, [this](const GameMessage& message) {
        if (message.Completed()) {
            message.RemoveFrom(_list);
        }
        return message.Completed();
    });
}

void ImportantMessagesProcessor::Execute() {
    if (_queue.empty()) {
        return;
    }
    // An empty list is the sign that the front message is not shown yet, so nothing else may add
    // to this list. After a removal the next message appears on the next call.
    if (_list.Model.Count() == 0) {
        _queue.front().ShowIn(_list);
    }
    if (_queue.front().Completed()) {
        _queue.front().RemoveFrom(_list);
        _queue.pop_front();
    }
}

void ImportantMessagesProcessor::Supersede(const std::string& message, const std::string& view) {
    // The front message stays because it may be on screen: A, B, C superseded by D becomes A, D.
    if (_queue.size() > 1) {
        _queue.erase(_queue.begin() + 1, _queue.end());
    }
    Add(message, view);
}

void SuperImportantMessages::Add(const std::string& message, const std::string& view) {
    // Clearing first lets every message reuse id 0. No GameMessage is kept, so completion is not
    // watched.
    _list.Model.Clear();
    if (!message.empty()) {
        GameMessage(0, _localization.GetTranslate(message), view).ShowIn(_list);
    }
}

GuiControllerGameMessages::GuiControllerGameMessages(ModelsComponentContainer& model,
                                                     const ILocalizationManager& localization)
    : SuperImportantMessages(model.Container("superImportantMessages"), localization),
      ImportantMessages(model.Container("importantMessages")),
      NotImportantMessages(model.Container("commonMessages"), 3),
      KillingMessages(model.Container("killingMessages"), 1) {}

void GuiControllerGameMessages::Execute() {
    SuperImportantMessages.Execute();
    ImportantMessages.Execute();
    NotImportantMessages.Execute();
    KillingMessages.Execute();
}

} // namespace Qel::Lumo::Client
