/*
 * Builds the texts of the two questions asked when another program changed or deleted a row after
 * the user opened it; the lines are separated by carriage returns.
 */
#include "screens/common/EditConflict.h"

namespace mv {

namespace {

QString shown(const QString& value)
{
    // An empty value is written as "(boş)", so a cleared field still shows in the list.
    return value.isEmpty() ? QStringLiteral("(boş)") : value;
}

} // namespace

QString EditConflict::changedQuestion(const QString& subject, const QList<Change>& changes)
{
    QString text = subject + QStringLiteral(", siz açtıktan sonra başka bir program tarafından değiştirildi:");
    // Each change adds a line with its label and current value, and in parentheses the value it
    // had when the user opened it.
    for (const Change& c : changes)
        text += QLatin1Char('\r') + c.label + QStringLiteral(": ") + shown(c.now)
                + QStringLiteral("  (siz açtığınızda ") + shown(c.then) + QLatin1Char(')');
    text += QStringLiteral("\rEvet: yalnızca sizin değiştirdiğiniz bilgiler yazılır; değiştirmedikleriniz diğer "
                           "programın kaydettiği gibi kalır.\rHayır: hiçbir şey yazılmaz.\rDeğişiklikleriniz "
                           "kaydedilsin mi?");
    return text;
}

QString EditConflict::deletedQuestion(const QString& subject)
{
    return subject
           + QStringLiteral(", siz açtıktan sonra başka bir program tarafından silindi.\rSizin bilgilerinizle "
                            "yeniden eklensin mi?");
}

} // namespace mv
