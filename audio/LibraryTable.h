#pragma once

// Helpers of the run-time bindings: a library opened by name and its
// functions resolved into a table of typed pointers.

namespace library {

void* open(const char* soname);
void close(void* handle);
void* symbol(void* handle, const char* name);

// Resolves `name` into `slot`; false when the library lacks it.
template <typename F>
bool resolve(void* handle, const char* name, F& slot) {
    slot = reinterpret_cast<F>(symbol(handle, name));
    return slot != nullptr;
}

}  // namespace library
