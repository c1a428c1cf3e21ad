/*
 * Gathers one run's account and writes it as JSON. begin() clears every member, stamps the start
 * and sizes one empty result slot per target. setScale() fills those slots by list index, end()
 * stamps the end and settles the state, and exitStatus() and toJson() derive everything else from
 * these members. writeJson() sends the text to standard output or replaces the file at a path in
 * one rename, so a reader never sees a half-written summary.
 */
#include "run/RunSummary.h"

#include "settings/SystemErrorText.h"

#include <QDir>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryFile>

#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <unistd.h>

namespace mv {

namespace {

// TransferFailed, and any value outside the listed cases, falls through to "failed".
QString resultName(ProductLoader::Outcome outcome)
{
    switch (outcome) {
    case ProductLoader::Outcome::Loaded: return QStringLiteral("loaded");
    case ProductLoader::Outcome::Unreachable: return QStringLiteral("unreachable");
    case ProductLoader::Outcome::Stopped: return QStringLiteral("stopped");
    case ProductLoader::Outcome::Busy: return QStringLiteral("busy");
    case ProductLoader::Outcome::TransferFailed: break;
    }
    return QStringLiteral("failed");
}

// Local time with its own UTC offset and milliseconds; an unset time, such as the end while the
// run is still going, becomes JSON null.
QJsonValue time(const QDateTime& t)
{
    return t.isValid() ? QJsonValue(t.toOffsetFromUtc(t.offsetFromUtc()).toString(Qt::ISODateWithMs))
                       : QJsonValue(QJsonValue::Null);
}

QJsonObject driftObject(const ScaleDrift& drift)
{
    return QJsonObject{
        {QStringLiteral("missing"), drift.missing},
        {QStringLiteral("different"), drift.different},
        {QStringLiteral("extra"), drift.extra},
    };
}

// Reads errno, so it must be called straight after the failing system call, before anything else
// can change it.
QString systemError()
{
    return SystemErrorText::ofErrno(errno);
}

} // namespace

void RunSummary::begin(const QStringList& targets, const Template& used)
{
    *this = RunSummary();
    m_started = QDateTime::currentDateTime();
    m_targets = targets;
    m_template = used;
    // One slot per target, empty until setScale fills it, so a slot's index always matches its
    // target's index.
    m_results.resize(targets.size());
}

void RunSummary::setScale(qsizetype index, const ProductLoader::ScaleResult& result)
{
    // An index outside the targets is ignored rather than growing the list.
    if (index >= 0 && index < m_results.size())
        m_results[index] = result;
}

void RunSummary::end(const QString& error)
{
    m_ended = QDateTime::currentDateTime();
    m_error = error;
    // An empty error text is what marks the run as completed.
    m_state = error.isEmpty() ? State::Completed : State::Failed;
}

// For example, with three targets, one of them Busy and an empty error at end(), the result is 2;
// while still running it is -1, which toJson writes as null.
int RunSummary::exitStatus() const
{
    switch (m_state) {
    case State::Running: return -1;
    case State::Failed: return 1;
    case State::Completed: break;
    }
    return scalesNotLoaded().isEmpty() ? 0 : 2;
}

QStringList RunSummary::scalesNotLoaded() const
{
    QStringList ips;
    for (qsizetype i = 0; i < m_targets.size(); ++i)
        if (!m_results.at(i) || m_results.at(i)->outcome != ProductLoader::Outcome::Loaded)
            ips << m_targets.at(i);
    return ips;
}

QByteArray RunSummary::toJson() const
{
    QJsonObject run;
    run[QStringLiteral("state")] = m_state == State::Running     ? QStringLiteral("running")
                                   : m_state == State::Completed ? QStringLiteral("completed")
                                                                 : QStringLiteral("failed");
    const int status = exitStatus();
    run[QStringLiteral("exit_status")] = status < 0 ? QJsonValue(QJsonValue::Null) : QJsonValue(status);
    run[QStringLiteral("started")] = time(m_started);
    run[QStringLiteral("ended")] = time(m_ended);
    run[QStringLiteral("error")] = m_error;
    run[QStringLiteral("template")] = QJsonObject{
        {QStringLiteral("code"), m_template.code},
        {QStringLiteral("file"), m_template.file},
    };
    run[QStringLiteral("import")] = QJsonObject{
        {QStringLiteral("done"), m_import.done},
        {QStringLiteral("rows_stored"), m_import.rowsStored},
        {QStringLiteral("rows_unchanged"), m_import.rowsUnchanged},
        {QStringLiteral("faulty_lines"), m_import.faultyLines},
        {QStringLiteral("error"), m_import.error},
    };
    QJsonArray scales;
    ScaleDrift drift;
    bool verified = false;
    bool unverified = false;
    for (qsizetype i = 0; i < m_targets.size(); ++i) {
        QJsonObject scale{{QStringLiteral("ip"), m_targets.at(i)}};
        if (const auto& r = m_results.at(i)) {
            scale[QStringLiteral("result")] = resultName(r->outcome);
            scale[QStringLiteral("products_sent")] = r->sent;
            scale[QStringLiteral("products_unchanged")] = r->unchanged;
            // Rounded to milliseconds: 1.23456 seconds becomes 1.235.
            scale[QStringLiteral("seconds")] = std::round(r->seconds * 1000) / 1000;
            // The verified and drift fields appear only for checked runs; each scale's drift is
            // also added into the run's total.
            if (m_checked) {
                const bool checked = r->check == ProductLoader::ScaleResult::Check::Verified;
                scale[QStringLiteral("verified")] = checked;
                scale[QStringLiteral("drift")] = driftObject(r->drift);
                drift.missing += r->drift.missing;
                drift.different += r->drift.different;
                drift.extra += r->drift.extra;
                // Only loaded scales decide the run's overall verified flag. It is true only when
                // at least one loaded scale was verified and none was left unverified.
                if (r->outcome == ProductLoader::Outcome::Loaded)
                    (checked ? verified : unverified) = true;
            }
        } else {
            // A target without a result reads "pending" while the run goes on and "not_loaded"
            // once it has ended.
            scale[QStringLiteral("result")] =
                m_state == State::Running ? QStringLiteral("pending") : QStringLiteral("not_loaded");
            scale[QStringLiteral("products_sent")] = 0;
            scale[QStringLiteral("seconds")] = 0;
        }
        scales.append(scale);
    }
    run[QStringLiteral("scales")] = scales;
    if (m_checked) {
        run[QStringLiteral("verified")] = verified && !unverified;
        run[QStringLiteral("drift")] = driftObject(drift);
    }
    return QJsonDocument(run).toJson(QJsonDocument::Indented);
}

bool RunSummary::writeTo(const QString& path, QString* error) const
{
    return writeJson(toJson(), path, error);
}

bool RunSummary::writeJson(const QByteArray& json, const QString& path, QString* error)
{
    // "-" means standard output. A failed write or flush then reports standard output in the error
    // rather than the path.
    if (path == QLatin1String("-")) {
        const bool ok = std::fwrite(json.constData(), 1, size_t(json.size()), stdout) == size_t(json.size())
                        && std::fflush(stdout) == 0;
        if (!ok && error)
            *error = QStringLiteral("standart çıktı");
        return ok;
    }
    const auto fail = [&](const QString& why) {
        if (error)
            *error = path + QStringLiteral(": ") + why;
        return false;
    };
    // QSaveFile would write through a symbolic link to its target. The temporary file is
    // made in the same folder (so the rename stays on one file system) with a name no one
    // can foresee, and rename() replaces whatever entry `path` is, a link included.
    const QFileInfo info(path);
    QTemporaryFile file(info.absolutePath() + QStringLiteral("/.") + info.fileName() + QStringLiteral(".XXXXXX"));
    if (!file.open())
        return fail(SystemErrorText::of(file));
    // The permissions are set before any content is written, so the summary is never readable
    // beyond owner and group.
    if (!file.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup))
        return fail(SystemErrorText::of(file));
    if (file.write(json) != json.size() || !file.flush())
        return fail(SystemErrorText::of(file));
    // The data reaches the disk before the rename makes it visible under `path`.
    if (::fsync(file.handle()) != 0)
        return fail(systemError());
    if (::rename(QFile::encodeName(file.fileName()).constData(), QFile::encodeName(path).constData()) != 0)
        return fail(systemError());
    // Any earlier return leaves auto-removal on, so the temporary file is deleted. Turning it off
    // here stops the object from trying to remove the renamed file under its old name.
    file.setAutoRemove(false);
    return true;
}

} // namespace mv
