#pragma once

#include "client/gui/binding/view_model.h"

namespace Qel::Lumo::Client {

class ILocalizationManager;

/// One channel of announcements. Each message that it shows is an item of one list of the screen's model.
class IGameMessageProcessor {
public:
    virtual ~IGameMessageProcessor() = default;

    /// `view` is the template that shows the message.
    virtual void Add(const std::string& message, const std::string& view) = 0;
    /// Once a frame.
    virtual void Execute() = 0;
};

/// The view model of one message.
class GameMessage {
public:
    GameMessage(std::uint32_t id, const std::string& message, const std::string& view);

    /// The view has shown it for long enough.
    bool Completed() const { return _completeEvent->Value.Value(); }
    /// Also starts its animation.
    void ShowIn(ModelComponentDictionaryComponentsContainer& list) const;
    void RemoveFrom(ModelComponentDictionaryComponentsContainer& list) const { list.Model.Remove(ToText(_id)); }

private:
    std::uint32_t _id;
    SharedModels _model = std::make_shared<ModelsComponentContainer>();
    ModelComponentBool* _completeEvent = &_model->Bool("completeEvent");
    ModelComponentEvent<>* _animation = &_model->Registry<ModelComponentEvent<>>("animation");
};

/// Shows each message at once. Of too many, the oldest go.
class CommonMessagesProcessor final : public IGameMessageProcessor {
public:
    CommonMessagesProcessor(ModelComponentDictionaryComponentsContainer& list, std::size_t maxCount)
        : _list(list), _maxCount(maxCount) {}

    void Add(const std::string& message, const std::string& view) override;
    void Execute() override;

private:
    ModelComponentDictionaryComponentsContainer& _list;
    std::size_t _maxCount;
    std::deque<GameMessage> _messages;
    std::uint32_t _counter = 0;
};

/// Shows one message at a time, and lets the others wait.
class ImportantMessagesProcessor final : public IGameMessageProcessor {
public:
    explicit ImportantMessagesProcessor(ModelComponentDictionaryComponentsContainer& list) : _list(list) {}

    void Add(const std::string& message, const std::string& view) override {
        _queue.emplace_back(_counter++, message, view);
    }
    /// In place of those that wait behind the one shown: a prompt that the player has moved past is not worth
    /// waiting for.
    void Supersede(const std::string& message, const std::string& view);
    void Execute() override;

private:
    ModelComponentDictionaryComponentsContainer& _list;
    /// Begins with the one that is shown, if any.
    std::deque<GameMessage> _queue;
    std::uint32_t _counter = 0;
};

/// One standing message, given by its key. It stays until the next one; an empty key only clears it.
class SuperImportantMessages final : public IGameMessageProcessor {
public:
    SuperImportantMessages(ModelComponentDictionaryComponentsContainer& list, const ILocalizationManager& localization)
        : _list(list), _localization(localization) {}

    void Add(const std::string& message, const std::string& view) override;
    void Execute() override {}

private:
    ModelComponentDictionaryComponentsContainer& _list;
    const ILocalizationManager& _localization;
};

/// The four channels.
struct GuiControllerGameMessages {
    GuiControllerGameMessages(ModelsComponentContainer& model, const ILocalizationManager& localization);

    void Execute();

    Client::SuperImportantMessages SuperImportantMessages;
    ImportantMessagesProcessor ImportantMessages;
    CommonMessagesProcessor NotImportantMessages;
    CommonMessagesProcessor KillingMessages;
};

} // namespace Qel::Lumo::Client
