#pragma once

#include <string>

namespace Qel::inline Base {

/// A library of the system that the program loads as it first needs it rather than at its start, for what only some
/// runs use: a run that never calls into it keeps it, and the libraries under it, out of memory. Once loaded, it
/// stays loaded until the program ends.
class SharedLibrary {
public:
    /// Throws `IOException` with the loader's reason when the library cannot be loaded.
    explicit SharedLibrary(const std::string& name);

    /// The function called `name`, of the type `Function`; throws `IOException` when the library has none.
    template <class Function>
    Function Find(const char* name) const {
        return reinterpret_cast<Function>(Symbol(name));
    }

private:
    void* Symbol(const char* name) const;

    std::string _name;
    void* _handle;
};

} // namespace Qel::inline Base
