/*
 * Steps the whole number in a text field from two arrow buttons or from the field's own Up and
 * Down keys. All these routes end in stepBy(), which reads the text afresh, steps, clamps and
 * writes it back. The field's text is the only place the number is kept, so edits between steps
 * count. Without a buddy a step does nothing.
 */
#include "platform/updown.h"

#include "platform/vb.h"

#include <QKeyEvent>
#include <QLineEdit>
#include <QToolButton>
#include <QVBoxLayout>
#include <algorithm>
#include <cmath>

UpDown::UpDown(QWidget* parent) : QWidget(parent)
{
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    up = new QToolButton(this);
    up->setObjectName(QStringLiteral("up"));
    up->setArrowType(Qt::UpArrow);
    down = new QToolButton(this);
    down->setObjectName(QStringLiteral("down"));
    down->setArrowType(Qt::DownArrow);
    for (QToolButton* b : {up, down}) {
        b->setAutoRepeat(true);
        b->setFocusPolicy(Qt::NoFocus);  // the field keeps the focus, as with the arrow keys
        b->setFixedSize(16, 11);
        layout->addWidget(b);
    }
    connect(up, &QToolButton::clicked, this, [this] { stepBy(1); });
    connect(down, &QToolButton::clicked, this, [this] { stepBy(-1); });
}

void UpDown::setBuddy(QLineEdit* buddy)
{
    if (buddy_)
        buddy_->removeEventFilter(this);
    buddy_ = buddy;
    if (buddy_)
        buddy_->installEventFilter(this);
}

// The limits may come in either order: setRange(10, 0) gives 0 to 10. The field's text is not
// touched until the next step.
void UpDown::setRange(int lower, int upper)
{
    lower_ = std::min(lower, upper);
    upper_ = std::max(lower, upper);
}

void UpDown::stepBy(int steps)
{
    if (!buddy_)
        return;
    // In doubles first: a typed 1e300 is simply above the upper limit.
    const double value = std::nearbyint(vb::val(buddy_->text())) + steps;
    // Clamping comes before the cast because converting a double outside int's range is undefined.
    // With limits 0 to 100, "7.5" rounds to 8 and steps up to 9, while "250" stepped down is 249
    // and becomes 100.
    const int stepped = int(std::clamp(value, double(lower_), double(upper_)));
    buddy_->setText(QString::number(stepped));
}

bool UpDown::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == buddy_ && event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        if (key == Qt::Key_Up || key == Qt::Key_Down) {
            stepBy(key == Qt::Key_Up ? 1 : -1);
            // True keeps the key from the line edit.
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}
