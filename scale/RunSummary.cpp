/*
 * Records one run for monitoring. begin resets everything and stamps the start time and targets,
 * the setters fill in the import and the per-scale results, and end stamps the end time and picks
 * Completed or Failed from the error it is given. toJson can render the record at any moment of
 * the run, and writeTo puts it on standard output or replaces a file with it. Scales beyond the
 * recorded results show as pending while the run is going and as not_loaded once it has ended.
 */
#include "scale/RunSummary.h"
#include "settings/SystemErrorText.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSaveFile>

#include <cmath>
#include <cstdio>

namespace mv {

namespace {

// TransferFailed, and any value outside the enum, falls through to "failed".
QString resultName(ProductLoader::Outcome outcome)
{
    switch (outcome) {
    case ProductLoader::Outcome::Loaded:
        return QStringLiteral("loaded");
    case ProductLoader::Outcome::Unreachable:
        return QStringLiteral("unreachable");
    case ProductLoader::Outcome::TransferFailed:
        break;
    }
    return QStringLiteral("failed");
}

QJsonValue time(const QDateTime& t)
{
    // The time is re-expressed at a fixed offset equal to its own, so the instant stays the same.
    // A time that was never set, such as m_ended while running, becomes JSON null.
    return t.isValid() ? QJsonValue(t.toOffsetFromUtc(t.offsetFromUtc()).toString(Qt::ISODateWithMs))
                       : QJsonValue(QJsonValue::Null);
}

} // namespace

void RunSummary::begin(const QStringList& targets)
{
    *this = RunSummary();
    m_started = QDateTime::currentDateTime();
    m_targets = targets;
}

void RunSummary::end(const QString& error)
{
    m_ended = QDateTime::currentDateTime();
    m_error = error;
    // An empty error means Completed, so end() with no argument completes the run.
    m_state = error.isEmpty() ? State::Completed : State::Failed;
}

QByteArray RunSummary::toJson() const
{
    QJsonObject run;
    run[QStringLiteral("state")] = m_state == State::Running     ? QStringLiteral("running")
                                   : m_state == State::Completed ? QStringLiteral("completed")
                                                                 : QStringLiteral("failed");
    run[QStringLiteral("started")] = time(m_started);
    run[QStringLiteral("ended")] = time(m_ended);
    run[QStringLiteral("error")] = m_error;
    run[QStringLiteral("import")] = QJsonObject {
        { QStringLiteral("done"), m_import.done },
        { QStringLiteral("rows_stored"), m_import.rowsStored },
        { QStringLiteral("faulty_lines"), m_import.faultyLines },
        { QStringLiteral("error"), m_import.error },
    };
    QJsonArray scales;
    // Results pair with targets by index. With three targets and one result, the second and third
    // scales get the placeholder entry below.
    for (qsizetype i = 0; i < m_targets.size(); ++i) {
        QJsonObject scale { { QStringLiteral("ip"), m_targets.at(i) } };
        if (i < m_results.size()) {
            const ProductLoader::ScaleResult& r = m_results.at(i);
            scale[QStringLiteral("result")] = resultName(r.outcome);
            scale[QStringLiteral("products_sent")] = r.sent;
            // Rounded to milliseconds: 4.23456 becomes 4234.56, then 4235, then 4.235.
            scale[QStringLiteral("seconds")] = std::round(r.seconds * 1000) / 1000;
        } else {
            scale[QStringLiteral("result")] =
                m_state == State::Running ? QStringLiteral("pending") : QStringLiteral("not_loaded");
            scale[QStringLiteral("products_sent")] = 0;
            scale[QStringLiteral("seconds")] = 0;
        }
        scales.append(scale);
    }
    run[QStringLiteral("scales")] = scales;
    return QJsonDocument(run).toJson(QJsonDocument::Indented);
}

bool RunSummary::writeTo(const QString& path, QString* error) const
{
    const QByteArray json = toJson();
    if (path == QLatin1String("-")) {
        const bool ok = std::fwrite(json.constData(), 1, size_t(json.size()), stdout) == size_t(json.size())
            && std::fflush(stdout) == 0;
        // Writing to standard output has no file to ask for a system reason, so the error only
        // names the destination.
        if (!ok && error)
            *error = QStringLiteral("standart çıktı");
        return ok;
    }
    QSaveFile file(path);
    // QSaveFile writes to a temporary file and renames it over `path` on commit. If the open, the
    // write or the commit fails, the existing file is left as it was.
    if (file.open(QIODevice::WriteOnly) && file.write(json) == json.size() && file.commit())
        return true;
    if (error)
        *error = path + QStringLiteral(": ") + SystemErrorText::of(file);
    return false;
}

} // namespace mv
