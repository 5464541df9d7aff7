#pragma once
// What the caption routines of the windows put their texts into: a control's caption, a frame's title, a
// window's title.
#include <QAbstractButton>
#include <QAction>
#include <QGroupBox>
#include <QLabel>
#include <QMenu>
#include <QString>
#include <QWidget>

namespace captions {

inline void caption(QLabel* w, const QString& text)
{
    w->setText(text);
}
inline void caption(QAbstractButton* w, const QString& text)
{
    w->setText(text);
}
inline void caption(QGroupBox* w, const QString& text)
{
    w->setTitle(text);
}
inline void caption(QAction* w, const QString& text)
{
    w->setText(text);
}
inline void caption(QMenu* w, const QString& text)
{
    w->setTitle(text);
}
inline void caption(QWidget* window, const QString& text)
{
    window->setWindowTitle(text);
}

}  // namespace captions
