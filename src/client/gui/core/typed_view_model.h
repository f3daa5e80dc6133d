#pragma once

#include <memory>

#include "client/gui/core/dialog_options.h"

namespace Qel::Lumo::Client {

/// Gives a controller or a view, whose `TCore` holds the model untyped, the type of its model: it accepts only models
/// of that type, and hands them out as such.
template <class TViewModel, class TCore>
class TypedViewModel : public TCore {
public:
    TViewModel& ViewModel() const { return static_cast<TViewModel&>(*this->UntypedViewModel()); }
    std::shared_ptr<TViewModel> SharedViewModel() const {
        return std::static_pointer_cast<TViewModel>(this->UntypedViewModel());
    }

private:
    bool Accepts(const ViewModelGuiBase& model) const final {
        return dynamic_cast<const TViewModel*>(&model) != nullptr;
    }
};

} // namespace Qel::Lumo::Client
