/*
 * Opens a library with `dlopen` and looks up its symbols, turning either failure into an
 * `IOException`.
 */
#include "base/shared_library.h"

#include <dlfcn.h>

#include "base/exceptions.h"

namespace Qel::inline Base {

// `RTLD_NOW` resolves the library's undefined functions here, so a missing one fails in the
// constructor, not at a later call.
SharedLibrary::SharedLibrary(const std::string& name)
    : _name(name), _handle(dlopen(name.c_str(), RTLD_NOW | RTLD_LOCAL)) {
    if (_handle == nullptr) {
        const char* reason = dlerror();
        throw IOException("Could not load " + _name + ": " + (reason != nullptr ? reason : "unknown reason"));
    }
}

void* SharedLibrary::Symbol(const char* name) const {
    dlerror();
    void* found = dlsym(_handle, name);
    if (found == nullptr) {
        throw IOException(_name + " has no " + name);
    }
    return found;
}

} // namespace Qel::inline Base
