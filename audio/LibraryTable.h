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

// Empties `table` and closes the library `handle` holds.
template <typename Table>
void unloadAll(void*& handle, Table& table) {
    table = Table{};
    close(handle);
    handle = nullptr;
}

// Opens `soname` into `handle` and resolves every entry of `table` with
// `resolveAll(handle, table)`, which says whether all were found. All or
// nothing: a library that lacks one is closed again, and every call site may
// rely on every entry. Loading again first unloads.
template <typename Table, typename ResolveAll>
bool loadAll(const char* soname, void*& handle, Table& table, ResolveAll resolveAll) {
    unloadAll(handle, table);
    handle = open(soname);
    if (handle && !resolveAll(handle, table))
        unloadAll(handle, table);
    return handle != nullptr;
}

}  // namespace library

// The `resolveAll` of loadAll() for a table listed by an X macro.
#define VERDANEL_LIBRARY_RESOLVE_ONE(name) all &= library::resolve(handle, #name, table.name);
#define VERDANEL_LIBRARY_RESOLVER(LIST)    \
    [](void* handle, auto& table) {        \
        bool all = true;                   \
        LIST(VERDANEL_LIBRARY_RESOLVE_ONE) \
        return all;                        \
    }
