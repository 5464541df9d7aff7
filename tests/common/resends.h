#pragma once
// The requests the simulated instrument saw, as the program meant them. After a reply time-out the protocol
// sends the very same frame again (sequence digit included); a busy machine may need such a resend where an
// idle one does not, so a test that is not about resends counts and orders requests without them.
#include "sim/simulator.h"

#include <QList>

inline QList<sim::RecordedFrame> withoutResends(const QList<sim::RecordedFrame>& frames)
{
    QList<sim::RecordedFrame> out;
    for (const sim::RecordedFrame& f : frames)
        if (out.isEmpty() || out.last().bytes != f.bytes)
            out << f;
    return out;
}
