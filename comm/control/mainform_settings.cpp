// The instrument settings of the panel: registration length, sampling frequency and the four thresholds (V, T,
// L in mm/s, Mic in Pa). The worker reads them (commands 7 and 8) and they are shown here. An edit only marks
// its group as changed with the time of the edit; the worker writes the whole group once the edits have rested.
#include "comm/control/instrument_replies.h"
#include "comm/control/mainform.h"
#include "comm/link/linkstate.h"
#include "platform/vb.h"

#include <QEvent>
#include <QKeyEvent>
#include <QLineEdit>

namespace replies = instrument_replies;

namespace {

constexpr int MicChannel = 3;
constexpr float MicOff = 1001.0f;

int thresholdLimit(int index)
{
    return index == MicChannel ? 1001 : 200;
}

// The character code a key press stands for: Enter 13, Backspace 8, else its first character; 0 for none.
int keyAscii(const QKeyEvent* key)
{
    switch (key->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter: return 13;
    case Qt::Key_Backspace: return 8;
    default: return key->text().isEmpty() ? 0 : key->text().at(0).unicode();
    }
}

}  // namespace

bool mainform::settingsEditable() const
{
    return !busy() && prot::state.Connected && !session_->ClockSyncLocked;
}

void mainform::showRegistrationParams(const replies::RegistrationParams& params)
{
    if (params.lengthIndex < reg_time_combo->count())
        reg_time_combo->setCurrentIndex(params.lengthIndex);
    if (params.frequencyIndex < samp_freq_combo->count())
        samp_freq_combo->setCurrentIndex(params.frequencyIndex);
}

void mainform::showThresholds()
{
    for (int c = 0; c < 4; ++c)
        trigg_level[std::size_t(c)]->setText(
            replies::shownThreshold(c, session_->Thresholds[std::size_t(c)], lOff, lMicOff).text);
}

replies::RegistrationParams mainform::chosenRegistrationParams() const
{
    return {reg_time_combo->currentIndex(), samp_freq_combo->currentIndex()};
}

void mainform::reg_time_combo_Change()
{
    session_->registrationParamsEdited();
}

void mainform::samp_freq_combo_Change()
{
    reg_time_combo_Change();
}

bool mainform::reg_time_combo_KeyPress(int)
{
    return settingsEditable();
}

bool mainform::trigg_level_KeyPress(int index, int keyAscii)
{
    if (!settingsEditable())
        return false;
    if (keyAscii == 13) {
        trigg_level[std::size_t((index + 1) % 4)]->setFocus();
        return true;
    }
    if (keyAscii == 8)
        return true;
    if (keyAscii < '0' || keyAscii > '9')
        return false;
    // The text the digit would make, the selection replaced, must be a number within the box's limit.
    const QLineEdit* box = trigg_level[std::size_t(index)];
    QString text = box->text();
    const int start = box->hasSelectedText() ? box->selectionStart() : box->cursorPosition();
    const int length = box->hasSelectedText() ? int(box->selectedText().size()) : 0;
    text.replace(start, length, QChar(keyAscii));
    const auto value = vb::cdbl(text);
    const auto whole = value ? vb::cint(*value) : std::nullopt;
    return whole && *whole >= 0 && *whole <= thresholdLimit(index);
}

void mainform::showThresholdBox(int index)
{
    const float v = session_->Thresholds[std::size_t(index)];
    QString text;
    if (index == MicChannel && v > 1000.5f)
        text = lMicOff;
    else if (v < 0.5f)
        text = lOff;
    else
        text = vb::cstrSingle(v);
    trigg_level[std::size_t(index)]->setText(text);
}

void mainform::trigg_level_LostFocus(int index)
{
    QLineEdit* box = trigg_level[std::size_t(index)];
    const QString text = box->text();
    float value = 0;
    if (text.isEmpty() || text == lOff) {
        value = 0;
    } else if (index == MicChannel && text == lMicOff) {
        value = MicOff;
    } else {
        bool digits = true;
        for (const QChar c : text)
            digits = digits && c >= QLatin1Char('0') && c <= QLatin1Char('9');
        const auto number = digits ? vb::cdbl(text) : std::nullopt;
        if (!number || *number > thresholdLimit(index)) {
            showThresholdBox(index);  // not a number within the limit: the stored value again
            return;
        }
        value = float(*number);
    }
    if (index == MicChannel && value > 1000.5f)
        box->setText(lMicOff);
    else if (value == 0)
        box->setText(lOff);
    if (value != session_->Thresholds[std::size_t(index)]) {
        session_->Thresholds[std::size_t(index)] = value;
        session_->thresholdsEdited();
    }
}

void mainform::trigg_level_updown_DownClick(int index)
{
    if (!settingsEditable())
        return;
    // A threshold ends at 0 ("off"): stepping below it would store a negative threshold.
    const float current = session_->Thresholds[std::size_t(index)];
    const float next = std::max(current - 1.0f, 0.0f);
    if (next == current)
        return;
    session_->Thresholds[std::size_t(index)] = next;
    showThresholdBox(index);
    session_->thresholdsEdited();
}

void mainform::trigg_level_updown_UpClick(int index)
{
    if (!settingsEditable())
        return;
    const float next = session_->Thresholds[std::size_t(index)] + 1.0f;
    if (next > thresholdLimit(index))
        return;
    session_->Thresholds[std::size_t(index)] = next;
    showThresholdBox(index);
    session_->thresholdsEdited();
}

bool mainform::eventFilter(QObject* watched, QEvent* event)
{
    for (int i = 0; i < 4; ++i) {
        if (watched != trigg_level[std::size_t(i)])
            continue;
        if (event->type() == QEvent::KeyPress) {
            const int key = keyAscii(static_cast<QKeyEvent*>(event));
            if (key != 0 && !trigg_level_KeyPress(i, key))
                return true;  // the key is dropped
        } else if (event->type() == QEvent::FocusOut) {
            trigg_level_LostFocus(i);
        }
    }
    if (watched == reg_time_combo->lineEdit() && event->type() == QEvent::KeyPress) {
        const int key = keyAscii(static_cast<QKeyEvent*>(event));
        if (key != 0 && !reg_time_combo_KeyPress(key))
            return true;
    }
    return QMainWindow::eventFilter(watched, event);
}
