/*
 * Queues exceptions and walks each through the processors in order of registration. Every
 * processor continues the walk through its callback, at once or later, and the end of one walk
 * starts the next. The walk in process doubles as the busy flag.
 */
#include "client/core/errors/error_handler.h"

#include <algorithm>

#include "shared/foundation/ensure.h"
#include "shared/foundation/log.h"

namespace Qel::Lumo::Client {
namespace {

const Logger Log("Qel.Lumo.Client.Core.ErrorsHandling.ErrorHandler");

} // namespace

void ErrorHandler::RegisterProcessor(IExceptionProcessor& processor) {
    Ensure::That(std::ranges::count(_processors, &processor) == 0, "processor",
                 "Exception processor already registered");
    _processors.push_back(&processor);
}

void ErrorHandler::Process(std::exception_ptr exception) {
    _processingQueue.push_back(Ensure::NotNull(std::move(exception), "exception"));
    try {
        Guarded(&ErrorHandler::StartProcessing);
    } catch (...) {
        throw ErrorHandlerProcessorException("Error in processing", std::current_exception());
    }
}

void ErrorHandler::StartProcessing() {
    // While busy, the new exception just waits in the queue; FinishProcessing comes back for it.
    if (_inProcess || _processingQueue.empty()) {
        return;
    }
    // Set before the event goes out, so a subscriber that calls Process only adds to the queue.
    _inProcess = std::make_shared<Walk>(Walk{.exception = _processingQueue.front()});
    _processingQueue.pop_front();
    OnErrorProcessStarted.Dispatch(this, {_inProcess->exception});
    if (_processors.empty()) {
        Log.Error(_inProcess->exception, "Unexpected error");
    }
    // With no processors, 0 equals the size, so this finishes at once and the finished event still
    // goes out.
    CallNextProcessor();
}

void ErrorHandler::CallNextProcessor() {
    if (_inProcess->nextProcessor == _processors.size()) {
        FinishProcessing();
        return;
    }
    // The index advances before the call, because the callback may run inside it and must find the
    // next processor.
    IExceptionProcessor& processor = *_processors[_inProcess->nextProcessor++];
    processor.ProcessException(_inProcess->exception, [this, walk = std::weak_ptr(_inProcess)] {
        if (!walk.expired()) {
            Guarded(&ErrorHandler::CallNextProcessor);
        }
    });
}

void ErrorHandler::FinishProcessing() {
    OnErrorProcessFinished.Dispatch(this, {_inProcess->exception});
    // Without this reset, StartProcessing would take the handler for busy and return.
    _inProcess.reset();
    StartProcessing();
}

void ErrorHandler::Guarded(void (ErrorHandler::*step)()) {
    try {
        (this->*step)();
    } catch (...) {
        // Give the exception in process up, or the handler would stay busy for good.
        _inProcess.reset();
        throw;
    }
}

} // namespace Qel::Lumo::Client
