/*
 * Collects distinct texts and shows them in order; a flag shared by all instances turns a nested
 * show away.
 */
#include "viewer/ppvzx/passmessages.h"

#include "platform/ui.h"

namespace extraGraph_ {

void PassMessages::add(const QString& text)
{
    if (!texts_.contains(text))
        texts_.append(text);
}

void PassMessages::show() const
{
    static bool showing = false;
    if (showing)
        return;
    // Clears the flag on every exit, exceptions included.
    struct Showing {
        Showing() { showing = true; }
        ~Showing() { showing = false; }
    } guard;
    for (const QString& text : texts_)
        ui::message(text);
}

}  // namespace extraGraph_
