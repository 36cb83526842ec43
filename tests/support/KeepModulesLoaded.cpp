// Linked into every program of the sanitizer build only: no module is ever unloaded, so the leak
// report at exit can still name the library behind each stack (Mesa's GL driver is dlclosed when
// the display closes, before the leak check runs, and its frames would show as unknown).
#include <dlfcn.h>
#include <link.h>

// Stands in for the C library's dlclose for every caller in the process (the program's own
// definition comes first in symbol lookup): the module is marked to stay loaded until the process
// ends, as if opened with RTLD_NODELETE, then its reference is dropped as usual.
extern "C" int dlclose(void* handle) {
    using Close = int (*)(void*);
    static const auto next = reinterpret_cast<Close>(dlsym(RTLD_NEXT, "dlclose"));
    link_map* module = nullptr;
    if (dlinfo(handle, RTLD_DI_LINKMAP, &module) == 0 && module != nullptr && module->l_name != nullptr &&
        module->l_name[0] != '\0') {
        // Opening it again with RTLD_NODELETE marks it for good; that extra reference goes too.
        if (void* again = dlopen(module->l_name, RTLD_LAZY | RTLD_NOLOAD | RTLD_NODELETE)) next(again);
    }
    return next(handle);
}
