/*
 * Turns the text form of a fault rule into the FaultRule the simulator takes. One table pairs the
 * names with the faults and serves both the parser and the list of names, so the two cannot drift
 * apart. The parser looks up the first part, then applies the key=value parts in order, and gives
 * up at the first one it cannot use.
 */
#include "sim/faultrule.h"

#include <QStringList>
#include <array>
#include <utility>

namespace sim {
namespace {

// The names must be in lower case, since the parser lowers the text before comparing. A new entry
// needs the count raised with it.
constexpr std::array<std::pair<const char*, Fault>, 18> kKinds{{
    {"bad-checksum", Fault::BadChecksum},
    {"bad-start", Fault::BadStart},
    {"drop-bytes", Fault::DropBytes},
    {"extra-bytes", Fault::ExtraBytes},
    {"split", Fault::Split},
    {"wrong-letter", Fault::WrongLetter},
    {"error-reply", Fault::ErrorReply},
    {"silence", Fault::Silence},
    {"delay", Fault::Delay},
    {"garbage", Fault::Garbage},
    {"corrupt-byte", Fault::CorruptByte},
    {"short-block", Fault::ShortBlock},
    {"count-off", Fault::CountOff},
    {"payload", Fault::Payload},
    {"stall", Fault::Stall},
    {"lose-answer", Fault::LoseAnswer},
    {"pull-cable", Fault::PullCable},
    {"pull-at-answer", Fault::PullAtAnswer},
}};

// Lets the parser report and return in one statement; a caller that wants no text passes null.
std::optional<FaultRule> fail(QString* error, const QString& text)
{
    if (error)
        *error = text;
    return std::nullopt;
}

}  // namespace

QStringList faultKindNames()
{
    QStringList names;
    for (const auto& kind : kKinds)
        names << QLatin1String(kind.first);
    return names;
}

std::optional<FaultRule> parseFaultRule(const QString& text, QString* error)
{
    // Even an empty text splits into one empty part, so first() is valid and the text is refused
    // as an unknown fault.
    const QStringList parts = text.split(',');
    FaultRule rule;
    const QString kind = parts.first().trimmed().toLower();
    bool known = false;
    for (const auto& [name, fault] : kKinds)
        if (kind == QLatin1String(name)) {
            rule.fault = fault;
            known = true;
        }
    if (!known)
        return fail(error, QStringLiteral("unknown fault \"%1\"").arg(kind));
    for (qsizetype i = 1; i < parts.size(); ++i) {
        // Only the first '=' divides: "payload=a=b" has the value "a=b". A key without '=' has an
        // empty value, which the number keys refuse.
        const QString key = parts[i].section('=', 0, 0).trimmed().toLower();
        const QString value = parts[i].section('=', 1).trimmed();
        bool ok = true;
        if (key == "command") {
            const int number = value.toInt(&ok);
            // Text that is neither a number nor a single letter becomes 0 and fails the range
            // check below.
            rule.command = ok ? number : (value.size() == 1 ? commandForLetter(value[0].toLatin1()) : 0);
            ok = rule.command >= 1 && rule.command <= 15;
        } else if (key == "skip") {
            rule.skip = value.toInt(&ok);
            ok = ok && rule.skip >= 0;
        } else if (key == "times") {
            rule.times = value.toInt(&ok);
            ok = ok && rule.times >= -1;
        } else if (key == "param") {
            rule.param = value.toInt(&ok);
        } else if (key == "delay") {
            rule.delayMs = value.toInt(&ok);
            ok = ok && rule.delayMs >= 0;
        } else if (key == "letter") {
            ok = value.size() == 1;
            if (ok)
                rule.letter = value[0].toLatin1();
        } else if (key == "percent") {
            const double percent = value.toDouble(&ok);
            ok = ok && percent >= 0 && percent <= 100;
            // percent=2 is stored as 0.02.
            rule.probability = percent / 100.0;
        } else if (key == "payload") {
            // The text was split at commas first, so a payload cannot contain one.
            rule.payload = value.toLatin1();
        } else {
            return fail(error, QStringLiteral("unknown key \"%1\"").arg(key));
        }
        if (!ok)
            return fail(error, QStringLiteral("bad value \"%1\" for %2").arg(value, key));
    }
    return rule;
}

}  // namespace sim
