/*
 * Derives a stored template code's number and the relative path of its template file, which
 * ProgramFolder::file() then resolves in the folder.
 */
#include "settings/TemplateCode.h"

#include "settings/ProgramFolder.h"

namespace mv {

namespace {

bool isNumber(const QString& text)
{
    if (text.isEmpty())
        return false;
    for (const QChar c : text)
        if (c < QLatin1Char('0') || c > QLatin1Char('9'))
            return false;
    return true;
}

} // namespace

TemplateCode::TemplateCode(QString text) : m_text(std::move(text))
{
    const QString t = m_text.trimmed();
    // Only ASCII digits after trimming count: " 12 " gives 12, while "12a", "-1" or a number too
    // large for toInt() gives 0.
    m_number = isNumber(t) ? t.toInt() : 0;
}

QString TemplateCode::shown() const
{
    return QStringLiteral("%1").arg(m_number, 3, 10, QLatin1Char('0'));
}

QString TemplateCode::relativePath() const
{
    if (m_number == 0)
        return QStringLiteral("Ini\\DisVeri.ini");
    // The trimmed text names the file, not the number: "01" gives Ini\DisVeri01.ini.
    return QStringLiteral("Ini\\DisVeri") + m_text.trimmed() + QStringLiteral(".ini");
}

QString TemplateCode::path(const ProgramFolder& folder) const
{
    return folder.file(relativePath());
}

} // namespace mv
