#include "comm/instruments/errorhandler.h"

#include <exception>
#include <new>

#include "comm/instruments/logging.h"
#include "platform/ui.h"
#include "platform/vberror.h"

namespace ErrorHandler {

namespace {

QString msErrorDescription;
bool mbInCheckError = false;
Report lastReport_;
int reportCount_ = 0;

// Number and description of the exception in flight; 0 when none is pending.
int pendingError(QString& description)
{
    const std::exception_ptr pending = std::current_exception();
    if (!pending)
        return 0;
    try {
        std::rethrow_exception(pending);
    } catch (const vb::Error& e) {
        description = e.description();
        return e.number();
    } catch (const std::bad_alloc&) {
        description = vb::errorDescription(vb::errOutOfMemory);
        return vb::errOutOfMemory;
    } catch (const std::exception& e) {
        description = QString::fromLocal8Bit(e.what());
        return 51;  // "Internal error"
    } catch (...) {
        description = QStringLiteral("Internal error");
        return 51;
    }
}

}  // namespace

void CheckError(const QString& source)
{
    QString description;
    const int number = pendingError(description);
    if (number == 0)
        return;
    try {
        msErrorDescription = description;
        if (mbInCheckError) {
            // An earlier report failed half-way.
            mbInCheckError = false;
            throw vb::Error(40000);
        }
        mbInCheckError = true;
        lastReport_ = Report{source, number, msErrorDescription};
        ++reportCount_;
        qCDebug(lcInstruments).noquote() << source << "error" << number << msErrorDescription;
        mbInCheckError = false;
    } catch (const vb::Error& e) {
        // The one message of this module: a failure inside the report itself. The flag stays as it is.
        ui::message(QStringLiteral("Error:%1 in ErrorHandler_CheckError").arg(e.number()));
    } catch (...) {
        ui::message(QStringLiteral("Error:%1 in ErrorHandler_CheckError").arg(51));
    }
}

const Report& lastReport()
{
    return lastReport_;
}

int reportCount()
{
    return reportCount_;
}

}  // namespace ErrorHandler
