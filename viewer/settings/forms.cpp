/*
 * Collects the unload functions of the window classes and calls them in reverse order of
 * registration; the list survives the calls.
 */
#include "viewer/settings/forms.h"

#include <vector>

namespace forms {

namespace {
std::vector<void (*)()>& unloaders()
{
    static std::vector<void (*)()> list;
    return list;
}
}  // namespace

void registerUnloader(void (*unload)())
{
    unloaders().push_back(unload);
}

void unloadAll()
{
    const auto& list = unloaders();
    for (auto it = list.rbegin(); it != list.rend(); ++it)
        (*it)();
}

}  // namespace forms
