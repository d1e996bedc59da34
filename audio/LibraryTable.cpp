#include "audio/LibraryTable.h"

#include <dlfcn.h>

namespace library {

void* open(const char* soname) {
    return dlopen(soname, RTLD_NOW | RTLD_LOCAL);
}

void close(void* handle) {
    if (handle)
        dlclose(handle);
}

void* symbol(void* handle, const char* name) {
    return dlsym(handle, name);
}

}  // namespace library
