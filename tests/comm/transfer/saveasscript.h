#pragma once
// The operator at the save-as dialog of a transfer, scripted.
#include "comm/transfer/saveas.h"

#include <QApplication>
#include <QList>
#include <QString>
#include <QTimer>
#include <functional>
#include <optional>

// Answers the save-as dialog each time it is shown: an optional new name, then a button (0 Cancel this,
// 1 OK, 2 Ok to All, 3 Cancel All). When the answers run out it clicks OK.
class SaveAsScript : public QObject {
public:
    struct Answer {
        int button = 1;
        std::optional<QString> name{};
    };
    struct Shown {
        QString prompt, name, extension;
    };
    QList<Answer> answers;
    QList<Shown> shown;
    std::function<void()> whileShown;  // runs while the dialog is up, before it is answered

    SaveAsScript() { qApp->installEventFilter(this); }
    ~SaveAsScript() override { qApp->removeEventFilter(this); }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        auto* dialog = dynamic_cast<saveAs*>(watched);
        if (dialog && event->type() == QEvent::Show) {
            shown.append({dialog->caption_label->text(), dialog->filename->text(), dialog->Text1->text()});
            QTimer::singleShot(0, dialog, [this, dialog] {
                if (whileShown)
                    whileShown();
                const Answer a = answers.isEmpty() ? Answer{} : answers.takeFirst();
                if (a.name)
                    dialog->filename->setText(*a.name);
                dialog->transfer_cancel_ok[std::size_t(a.button)]->click();
            });
        }
        return false;
    }
};
