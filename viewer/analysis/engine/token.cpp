/*
 * Takes operator tokens apart, reading opcodes strictly and parameters leniently.
 */
#include "viewer/analysis/engine/token.h"

#include "platform/vb.h"

#include <cmath>

namespace toolbox_ {

QStringList tokenFields(const QString& token)
{
    return token.split(QLatin1Char(' '));
}

std::optional<int> opcodeOf(const QString& field)
{
    const std::optional<double> v = vb::cdbl(field);
    // The range is tested before the cast, so int(*v) cannot overflow; a NaN fails the comparison
    // with its floor.
    if (!v || *v != std::floor(*v) || *v < 0 || *v >= opcodeCount)
        return std::nullopt;
    return int(*v);
}

double parameterValue(const QString& field)
{
    return vb::val(field);
}

std::optional<ResultantEntry> resultantEntry(const QString& token)
{
    const QStringList fields = tokenFields(token);
    // value() gives an empty string past the end, so the token "6" yields an entry without role
    // and with group 0.
    if (opcodeOf(fields.value(0)) != opResultant)
        return std::nullopt;
    ResultantEntry entry;
    const QString role = fields.value(1);
    entry.source = role == QLatin1String("s");
    entry.output = role == QLatin1String("d");
    entry.group = parameterValue(fields.value(2));
    return entry;
}

}  // namespace toolbox_
