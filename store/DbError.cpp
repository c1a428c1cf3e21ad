/*
 * Builds DbError and DbCancelled from the program's own messages or from the engine's status,
 * every constructor ending in the protected one that stores the text for what(), the kind, the
 * codes and the engine text. Given codes alone, the kind comes from DbErrorKind::of and the text
 * is that kind's sentence with the engine's text appended in parentheses.
 */
#include "store/DbError.h"

#include "store/DbErrorKind.h"
#include "store/FbStatus.h"

namespace mv {

namespace {

// The sentence of the kind, then the engine's text in parentheses.
QString explained(DbError::Kind kind, const QList<ISC_STATUS>& codes, const QString& engineText)
{
    const QString sentence = DbErrorKind::sentence(kind, codes);
    if (engineText.isEmpty())
        return sentence;
    return sentence + QStringLiteral(" (") + engineText + QLatin1Char(')');
}

} // namespace

DbError::DbError(const QString& message, Kind kind, QList<ISC_STATUS> codes, QString engineText)
    : std::runtime_error(message.toStdString()), m_kind(kind), m_codes(std::move(codes)),
      m_engineText(std::move(engineText))
{
}

DbError::DbError(const QString& message, Kind kind) : DbError(message, kind, {}, {})
{
}

// The sentence and the stored kind are both worked out from the same codes, so the words always
// match kind().
DbError::DbError(const QList<ISC_STATUS>& codes, const QString& engineText)
    : DbError(explained(DbErrorKind::of(codes), codes, engineText), DbErrorKind::of(codes), codes, engineText)
{
}

DbError::DbError(const FbStatus& status) : DbError(status.codes(), status.text())
{
}

DbError::DbError(const QString& message, const FbStatus& status)
    : DbError(message, DbErrorKind::of(status.codes()), status.codes(), status.text())
{
}

// The cause's own message is dropped; only its kind, codes and engine text carry over under the
// new message.
DbError::DbError(const QString& message, const DbError& cause)
    : DbError(message, cause.kind(), cause.codes(), cause.engineText())
{
}

DbCancelled::DbCancelled(const QString& message) : DbError(message, Kind::Cancelled)
{
}

DbCancelled::DbCancelled(const QString& message, Kind kind, const FbStatus& status)
    : DbError(message, kind, status.codes(), status.text())
{
}

} // namespace mv
