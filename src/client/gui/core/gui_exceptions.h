#pragma once

#include <string>
#include <typeinfo>

#include "base/exceptions.h"

namespace Qel::Lumo::Client {

QEL_EXCEPTION_KIND(ExceptionGUIBase, Exception);
/// A dialog, controller or view was used wrongly.
QEL_EXCEPTION_KIND(ExceptionGUIManager, ExceptionGUIBase);
/// An inner view could not be initialised; the message names it and its owner.
QEL_EXCEPTION_KIND(ExceptionGUIViewInitialize, ExceptionGUIBase);

/// A class's name without its namespace, for messages.
std::string ShortTypeName(const std::type_info& type);

/// The same for the class that an object really has.
template <class T>
std::string ClassNameOf(const T& object) {
    return ShortTypeName(typeid(object));
}

} // namespace Qel::Lumo::Client
