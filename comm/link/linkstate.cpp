/*
 * Holds the single shared link state, the port pointer and the window callbacks. The notifying
 * functions hand the current state to a hook when one is installed and otherwise do nothing, so
 * they can be called without a window.
 */
#include "comm/link/linkstate.h"

namespace prot {

LinkState state;

namespace {
SerialIo* g_port = nullptr;
LinkHooks g_hooks;
}  // namespace

void setPort(SerialIo* p)
{
    g_port = p;
}
SerialIo* port()
{
    return g_port;
}

void setHooks(LinkHooks h)
{
    g_hooks = std::move(h);
}
const LinkHooks& hooks()
{
    return g_hooks;
}

void showLastFrame()
{
    if (g_hooks.showLastFrame)
        g_hooks.showLastFrame(state.LastFrameSent);
}

void showStatusText()
{
    if (g_hooks.showStatusText)
        g_hooks.showStatusText(state.ProtStatusText);
}

void refreshWindow()
{
    if (g_hooks.refreshWindow)
        g_hooks.refreshWindow();
}

void modemDown()
{
    if (g_hooks.modemDown)
        g_hooks.modemDown();
}

void linkPortFailed(const QString& reason)
{
    if (g_hooks.portFailed)
        g_hooks.portFailed(reason);
}

void resetLinkState()
{
    // The port pointer and the hooks live outside LinkState, so they survive this reset.
    state = LinkState{};
}

}  // namespace prot
