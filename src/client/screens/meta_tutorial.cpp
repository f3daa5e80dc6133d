/*
 * Starts and stops the tutorial's elements as one group; after Dispose, Initialize can start them
 * again.
 */
#include "client/screens/meta_tutorial.h"

#include <utility>

namespace Qel::Lumo::Client {

void MetaTutorialLifeCycleController::Initialize() {
    // The flag is set before the loop, so an Init that calls back here starts nothing twice.
    if (std::exchange(_initialized, true)) {
        return;
    }
    for (IMetaTutorialLifeCycleElement* element : _elements) {
        element->Init();
    }
}

void MetaTutorialLifeCycleController::Dispose() {
    if (!std::exchange(_initialized, false)) {
        return;
    }
    for (IMetaTutorialLifeCycleElement* element : _elements) {
        element->UnInit();
    }
}

} // namespace Qel::Lumo::Client
