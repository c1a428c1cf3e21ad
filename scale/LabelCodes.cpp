/*
 * Maps label ordinals, counted from 1, to names and to integer patterns and back, using the name
 * list and the pattern array in the same order. A lookup that finds nothing gives an empty text,
 * -1 or 0 instead of failing.
 */
#include "scale/LabelCodes.h"

#include <array>

namespace mv {

namespace {

constexpr std::array<int, LabelCodes::Count> kPatterns = {1, 2, 4, 8, 16, 32, 64, 128, 3, 12};

} // namespace

const QStringList& LabelCodes::names()
{
    static const QStringList list = {
        QStringLiteral("A0"), QStringLiteral("A1"), QStringLiteral("B0"), QStringLiteral("B1"), QStringLiteral("C0"),
        QStringLiteral("C1"), QStringLiteral("D0"), QStringLiteral("D1"), QStringLiteral("E0"), QStringLiteral("E1"),
    };
    return list;
}

QString LabelCodes::name(int ordinal)
{
    // name(1) is the first list entry; an ordinal that isOrdinal refuses gives an empty text.
    return isOrdinal(ordinal) ? names().at(ordinal - 1) : QString();
}

int LabelCodes::bitPattern(int ordinal)
{
    return isOrdinal(ordinal) ? kPatterns[std::size_t(ordinal - 1)] : -1;
}

int LabelCodes::ordinalOfName(const QString& name)
{
    // indexOf gives -1 for an unknown name, so that becomes ordinal 0; " B0 " trims to index 2 and
    // gives ordinal 3.
    return int(names().indexOf(name.trimmed())) + 1;
}

int LabelCodes::ordinalOfBitPattern(int pattern)
{
    for (int i = 0; i < Count; ++i)
        if (kPatterns[std::size_t(i)] == pattern)
            return i + 1;
    // 0 when no ordinal has that pattern.
    return 0;
}

QString LabelCodes::bitPatternText(const QString& ordinalText)
{
    const QString t = ordinalText.trimmed();
    // The column holds a plain whole number; anything else names no label.
    for (QChar c : t)
        if (!c.isDigit() || c.unicode() > 127)
            return {};
    bool ok = false;
    const int ordinal = t.toInt(&ok);
    // " 9 " trims to 9 and gives "3", the ninth pattern. "+3" is refused by the digit check, and
    // so is a non-ASCII digit that isDigit would accept.
    return ok && isOrdinal(ordinal) ? QString::number(bitPattern(ordinal)) : QString();
}

} // namespace mv
