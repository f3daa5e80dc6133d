#pragma once

#include <cstddef>
#include <deque>
#include <exception>
#include <functional>
#include <memory>
#include <vector>

#include "base/exceptions.h"
#include "client/core/events/game_event.h"

namespace Qel::Lumo::Client {

/// The sink of exceptions that escape state machines and frame callbacks.
class IErrorHandler {
public:
    virtual ~IErrorHandler() = default;
    virtual void Process(std::exception_ptr exception) = 0;
};

/// One step of handling an exception, such as a dialog.
class IExceptionProcessor {
public:
    virtual ~IExceptionProcessor() = default;
    /// Calls `onProcessingFinished` once: inside this call, or later.
    virtual void ProcessException(std::exception_ptr exception, std::function<void()> onProcessingFinished) = 0;
};

/// The error handler itself failed.
QEL_EXCEPTION_KIND(ErrorHandlerSystemException, Exception);

/// A processor or a subscriber of the error handler threw.
QEL_EXCEPTION_KIND(ErrorHandlerProcessorException, ErrorHandlerSystemException);

/// Carries the exception whose processing starts or ends.
using ExceptionEventArgs = EventExceptionArgs;

/// Passes exceptions, one at a time and in order of arrival, through its processors. With no processor it logs them.
/// A processor that throws costs only the exception in process.
class ErrorHandler final : public IErrorHandler {
public:
    /// The processor must outlive the handler.
    void RegisterProcessor(IExceptionProcessor& processor);
    void Process(std::exception_ptr exception) override;

    GameEvent<ExceptionEventArgs> OnErrorProcessStarted;
    GameEvent<ExceptionEventArgs> OnErrorProcessFinished;

private:
    /// The walk of one exception through the processors. Their callbacks hold it weakly, so a late one does nothing.
    struct Walk {
        std::exception_ptr exception;
        std::size_t nextProcessor = 0;
    };

    void StartProcessing();
    void CallNextProcessor();
    void FinishProcessing();
    void Guarded(void (ErrorHandler::*step)());

    std::vector<IExceptionProcessor*> _processors;
    std::deque<std::exception_ptr> _processingQueue;
    std::shared_ptr<Walk> _inProcess;
};

} // namespace Qel::Lumo::Client
