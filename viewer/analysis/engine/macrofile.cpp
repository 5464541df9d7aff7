#include "viewer/analysis/engine/macrofile.h"

#include "platform/profile.h"
#include "platform/ui.h"
#include "platform/vb.h"
#include "viewer/analysis/engine/token.h"
#include "viewer/analysis/engine/toolbox_.h"
#include "viewer/eventdata/global.h"
#include "viewer/settings/ini.h"

#include <QDir>
#include <filesystem>
#include <system_error>

namespace toolbox_ {

namespace {

const QString mainSection = QStringLiteral("main");
const QString opSection = QStringLiteral("op");
const QString versionKey = QStringLiteral("version");

// A name that stays one file inside the macro folder.
bool fileName(const QString& name)
{
    return !name.isEmpty() && name != QLatin1String(".") && name != QLatin1String("..") &&
           !name.contains(QLatin1Char('/')) && !name.contains(QLatin1Char('\\')) && !name.contains(QChar(0));
}

QString macroPath(const QString& name)
{
    return Global::macroDir + QLatin1Char('/') + name;
}

MacroWrite failed(const QString& why)
{
    return {MacroWrite::Status::failed, toolboxText(QStringLiteral("macroNotWritten")) + QStringLiteral("\r\n") + why};
}

}  // namespace

QStringList macroNames()
{
    return QDir(Global::macroDir).entryList(QDir::Files, QDir::Name | QDir::IgnoreCase);
}

MacroWrite writeMacro(const QString& name, const ChainSet& chains)
{
    if (!fileName(name))
        return {MacroWrite::Status::refused,
                toolboxText(QStringLiteral("badMacroName")) + QStringLiteral("\r\n\"") + name + QLatin1Char('"')};
    std::error_code ec;
    std::filesystem::create_directories(Global::macroDir.toStdString(), ec);
    if (ec)
        return failed(Global::macroDir + QStringLiteral(": ") + QString::fromStdString(ec.message()));

    QString error;
    const bool written = profile::writeChanges(
        macroPath(name),
        [&](profile::ProfileText& text) {
            text.setValue(mainSection, versionKey, QStringLiteral("1"));
            for (int c = 0; c < 4; ++c) {
                QString value;
                for (const ChainEntry& e : chains.chains[std::size_t(c)].entries)
                    value += e.token + QLatin1Char(',');
                text.setValue(opSection, QString::number(c), value);
            }
        },
        &error);
    return written ? MacroWrite{} : failed(error);
}

namespace {

// The display text of a loaded token; caption gives an operator's caption.
template <class Caption>
QString entryText(const QString& token, Caption&& caption)
{
    const QStringList fields = tokenFields(token);
    const std::optional<int> op = opcodeOf(fields.front());
    if (!op)
        return token;
    QString text = caption(*op);
    for (qsizetype i = 1; i < fields.size(); ++i)
        text += QLatin1Char(' ') + fields[i];
    return text;
}

}  // namespace

QString loadedEntryText(const QString& token)
{
    return entryText(token, operatorCaption);
}

std::array<ChainEntries, 4> readMacro(const QString& name)
{
    std::array<ChainEntries, 4> chains;
    // The file parsed once for its five keys: a damaged one may be megabytes long.
    const profile::ProfileIndex file = fileName(name) ? profile::readIndex(macroPath(name)) : profile::ProfileIndex();
    if (vb::val(file.value(mainSection, versionKey, QStringLiteral("0"))) != 1) {
        ui::message(toolboxText(QStringLiteral("versionError")));
        return chains;
    }
    // Each caption is looked up in the language file once per macro, not once per entry: a chain may hold a
    // hundred thousand entries.
    std::array<std::optional<QString>, opcodeCount> captions;
    const auto caption = [&captions](int op) -> const QString& {
        std::optional<QString>& known = captions[std::size_t(op)];
        if (!known)
            known = operatorCaption(op);
        return *known;
    };
    for (int c = 0; c < 4; ++c) {
        // Read whole: a long chain is never cut inside its last token.
        QString rest = file.value(opSection, QString::number(c), QString());
        QString element;
        while (extraGraph_::extractCommaElem(rest, element))
            chains[std::size_t(c)].push_back({entryText(element, caption), element});
    }
    return chains;
}

}  // namespace toolbox_
