#pragma once
// Every window of the viewer exists once: created on first use, which runs its load handling, and kept until
// it is unloaded. Form<W>::get() gives the instance (creating it), Form<W>::loaded() asks without creating.
// Unloading destroys the window without running any handler of its own; its next use loads it afresh.
// Only a template here: the windows themselves belong to the libraries that define them.
#include <memory>

namespace forms {

// Destroys every loaded window, the last created first. Used when the program ends and between tests.
void unloadAll();
void registerUnloader(void (*unload)());

}  // namespace forms

template <class W>
class Form {
public:
    static W& get()
    {
        if (!slot()) {
            static const bool registered = (forms::registerUnloader(&Form<W>::unload), true);
            (void)registered;
            slot().reset(new W);
            slot()->Form_Load();  // the instance is already in place, so the load may reach it
        }
        return *slot();
    }
    static bool loaded() { return slot() != nullptr; }
    static W* ifLoaded() { return slot().get(); }
    static void unload() { slot().reset(); }
    // For a window that unloads itself from one of its own handlers: the object goes at the next turn of the
    // event loop, the slot at once, so the next use already loads a fresh window.
    static void unloadLater()
    {
        if (W* w = slot().release()) {
            w->hide();
            w->deleteLater();
        }
    }

private:
    // The holder itself is never destroyed: a window still loaded when the process exits is left to the
    // system rather than destroyed during static destruction, after parts of Qt may be gone.
    static std::unique_ptr<W>& slot()
    {
        static auto* instance = new std::unique_ptr<W>();
        return *instance;
    }
};
