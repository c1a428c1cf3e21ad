#include "store/FbStatus.h"

#include "values/Cp1254.h"

#include <QStringDecoder>

namespace mv {

bool FbStatus::has(ISC_STATUS code) const
{
    return codes().contains(code);
}

QList<ISC_STATUS> FbStatus::codes() const
{
    QList<ISC_STATUS> out;
    if (!failed())
        return out;
    // Pairs of (argument kind, value) up to isc_arg_end; an error code is an isc_arg_gds.
    for (int i = 0; i + 1 < ISC_STATUS_LENGTH && m_vector[i] != isc_arg_end;) {
        const ISC_STATUS kind = m_vector[i];
        if (kind == isc_arg_gds)
            out << m_vector[i + 1];
        i += kind == isc_arg_cstring ? 3 : 2;
    }
    return out;
}

QString FbStatus::text() const
{
    QString text;
    char buffer[1024];
    const ISC_STATUS* cursor = m_vector;
    while (fb_interpret(buffer, sizeof buffer, &cursor) > 0) {
        if (!text.isEmpty())
            text += QLatin1Char('\n');
        // The engine's own texts are ASCII; the values it quotes are in the connection's
        // character set (WIN1254).
        const QByteArray bytes(buffer);
        QStringDecoder utf8(QStringDecoder::Utf8);
        const QString decoded = utf8.decode(bytes);
        text += utf8.hasError() ? fromCp1254(bytes) : decoded;
    }
    return text.trimmed();
}

} // namespace mv
