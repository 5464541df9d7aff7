/*
 * Keeps a table with one slot per window and runs what the windows put in it. registerWindow fills
 * a slot; the caption functions and reloadForApply look theirs up and do nothing when it is empty.
 * Caption routines fetch their texts through beginSection, nextSection and text, which work on the
 * read state shared in ini.
 */
#include "viewer/settings/language_.h"

#include <array>

#include "viewer/settings/ini.h"

namespace language_ {

namespace {

struct Registration {
    std::function<void()> caption;
    std::function<void()> reload;
};

// Counts by the last enumerator: playChannel is 10, which gives 11 slots. An enumerator added
// after it would have no slot, and at() in entry would throw.
constexpr std::size_t windowCount = std::size_t(Window::playChannel) + 1;

std::array<Registration, windowCount>& registry()
{
    static std::array<Registration, windowCount> windows;
    return windows;
}

Registration& entry(Window window)
{
    return registry().at(std::size_t(window));
}

void run(Window window)
{
    if (const auto& caption = entry(window).caption)
        caption();
}

}  // namespace

void setMainTexts()
{
    run(Window::main);
}
void setSelectChannelsTexts()
{
    run(Window::selectChannels);
}
void setPlayChannelTexts()
{
    run(Window::playChannel);
}
void setOptionsTexts()
{
    run(Window::options);
}
void setExtraGraphTexts()
{
    run(Window::extraGraph);
}
void setPreviewTexts()
{
    run(Window::preview);
}
void setPreviewFormTexts()
{
    run(Window::previewForm);
}
void setToolboxTexts()
{
    run(Window::toolbox);
}
void setFrqTexts()
{
    run(Window::frq);
}
void setFrqPreTexts()
{
    run(Window::frqPre);
}
void setExtraInfoTexts()
{
    run(Window::extraInfo);
}

void registerWindow(Window window, std::function<void()> captionRoutine, std::function<void()> reload)
{
    entry(window) = Registration{std::move(captionRoutine), std::move(reload)};
}

void reloadForApply(Window window)
{
    if (const auto& reload = entry(window).reload)
        reload();
}

void beginSection(const QString& section)
{
    // Set at each start, because other readers move the shared read file; nextSection relies on it
    // still being set.
    ini::setIniReadFile(ini::state().languageFilePath);
    ini::setIniReadSection(section);
}

void nextSection(const QString& section)
{
    ini::setIniReadSection(section);
}

QString text(const char* key)
{
    return ini::languageText(QString::fromLatin1(key));
}

}  // namespace language_
