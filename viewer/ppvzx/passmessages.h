#pragma once
// The messages of one drawing pass: the axis mapping reports at every call, the user sees each distinct text
// once, after the pass and never from a paint event.
#include <QString>
#include <QStringList>

#include "viewer/ppvzx/axismapping.h"

namespace extraGraph_ {

class PassMessages {
public:
    void add(const QString& text);  // kept once, in the order first reported
    MessageSink sink()
    {
        return [this](const QString& text) { add(text); };
    }
    const QStringList& texts() const { return texts_; }
    // Each text in a message box with OK. A pass that runs while an earlier pass's boxes are open (a resize
    // under a box) keeps its texts to itself, so boxes never stack up.
    void show() const;

private:
    QStringList texts_;
};

}  // namespace extraGraph_
