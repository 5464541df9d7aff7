#pragma once
// Module language_: one caption routine per window. Each makes the chosen language file the current read
// file, then puts the texts of its window's section(s) into the window's controls (creating the window first
// when it does not exist yet). Afterwards the current read section is the last one the routine named.
namespace language_ {

void setMainTexts();        // zeq: section "zeq"; the channel-group chooser, when loaded: "select_channels"
void setSelectChannelsTexts();  // select_channels: "select_channels" (each time the chooser loads)
void setPlayChannelTexts();  // select_play_channel: "option", "zeq", "play"
void setOptionsTexts();     // options: "option"
void setExtraGraphTexts();  // extraGraph: "extragraph"
void setPreviewTexts();     // preview: "preview"
void setPreviewFormTexts(); // preview_form: "preview"
void setToolboxTexts();     // toolbox: "toolbox", "zeq"
void setFrqTexts();         // frqForm: "frq", "zeq"
void setFrqPreTexts();      // frqPreForm: "frqpre"
void setExtraInfoTexts();   // extrainfo: "extrainfo"

}  // namespace language_
