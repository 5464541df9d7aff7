#pragma once
// Module language_: one caption routine per window. Each makes the chosen language file the current read
// file, then puts the texts of its window's section(s) into the window's controls (creating the window first
// when it does not exist yet). Afterwards the current read section is the last one the routine named.
//
// The routines belong to the windows, which live in the libraries above this one: each window registers its
// routine here at start-up (and, for the windows that the options dialog's Apply loads afresh, what Apply does
// with it), and the names below call what is registered. A window nobody registered has nothing to caption.
#include <QString>
#include <functional>

namespace language_ {

void setMainTexts();            // zeq: section "zeq"; the channel-group chooser, when loaded: "select_channels"
void setSelectChannelsTexts();  // select_channels: "select_channels" (each time the chooser loads)
void setPlayChannelTexts();     // select_play_channel: "option", "zeq", "play"
void setOptionsTexts();         // options: "option"
void setExtraGraphTexts();      // extraGraph: "extragraph"
void setPreviewTexts();         // preview: "preview"
void setPreviewFormTexts();     // preview_form: "preview"
void setToolboxTexts();         // toolbox: "toolbox", "zeq"
void setFrqTexts();             // frqForm: "frq", "zeq"
void setFrqPreTexts();          // frqPreForm: "frqpre"
void setExtraInfoTexts();       // extrainfo: "extrainfo"

enum class Window {
    main,
    selectChannels,
    options,
    extraGraph,
    preview,
    previewForm,
    toolbox,
    frq,
    frqPre,
    extraInfo,
    playChannel
};

// captionRoutine: the window's routine above. reloadForApply: what the options dialog's Apply does with the
// window (load it, caption it, unload it), for the windows Apply starts afresh in the new language.
void registerWindow(Window window, std::function<void()> captionRoutine, std::function<void()> reloadForApply = {});
// Apply's step for the window: its registered reload, nothing when it has none.
void reloadForApply(Window window);

// For the caption routines: the chosen language file and section as the current read ones; then the texts.
void beginSection(const QString& section);
void nextSection(const QString& section);
QString text(const char* key);

}  // namespace language_
