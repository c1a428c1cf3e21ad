/*
 * Compares each target scale in turn with the catalogue built from the stored products and keeps
 * one result per scale, in target order. Each result is written to the operation log and shown as
 * the status, and a stop is checked before each scale. When anything throws, the error and end
 * time are kept and the exception goes on, leaving the results reached so far. exitStatus, table
 * and toJson then report those kept results as an exit code, a text table and a JSON document.
 */
#include "run/CompareRun.h"

#include "feedback/OperationFeedback.h"
#include "scale/CatalogueImage.h"
#include "store/OperationLog.h"
#include "store/ProductTable.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTextStream>

namespace mv {

namespace {

// The names used in the JSON output; Extra and any unlisted value fall through to "extra".
QString kindName(PluDifference::Kind kind)
{
    switch (kind) {
    case PluDifference::Kind::Missing: return QStringLiteral("missing");
    case PluDifference::Kind::Different: return QStringLiteral("different");
    case PluDifference::Kind::Extra: break;
    }
    return QStringLiteral("extra");
}

QJsonValue time(const QDateTime& t)
{
    // A valid time is turned into one with a fixed offset, so its ISO text ends in the offset,
    // such as +03:00; an invalid time becomes JSON null.
    return t.isValid() ? QJsonValue(t.toOffsetFromUtc(t.offsetFromUtc()).toString(Qt::ISODateWithMs))
                       : QJsonValue(QJsonValue::Null);
}

QJsonObject differenceObject(const PluDifference& d)
{
    QJsonObject o{{QStringLiteral("plu"), d.pluCode},
                  {QStringLiteral("kind"), kindName(d.kind)},
                  {QStringLiteral("name"), d.name}};
    // Prices are whole kuruş and are written only when that side has the product.
    if (d.cataloguePrice)
        o[QStringLiteral("catalogue_price_kurus")] = *d.cataloguePrice;
    if (d.scalePrice)
        o[QStringLiteral("scale_price_kurus")] = *d.scalePrice;
    return o;
}

} // namespace

CompareRun::CompareRun(Database& db, OperationLog& log, ScaleDriver& driver, OperationFeedback& feedback)
    : m_db(db), m_log(log), m_driver(driver), m_feedback(feedback)
{
}

void CompareRun::run(const QStringList& targets)
{
    // Each run starts from cleared results and error, so a CompareRun can be run again.
    m_targets = targets;
    m_results.clear();
    m_started = QDateTime::currentDateTime();
    m_error.clear();
    try {
        const QList<Product> products = ProductTable(m_db).all();
        const CatalogueImage catalogue(products);
        ScaleComparison comparison(m_driver, catalogue);
        for (const QString& ip : targets) {
            // A stop raised here leaves fewer results than targets, which exitStatus counts as a
            // failure.
            m_feedback.checkStop();
            m_results << comparison.compare(ip);
            const QString text = ScaleComparison::recordText(m_results.last());
            m_log.write(text);
            m_feedback.setStatus(text);
        }
    } catch (const std::exception& e) {
        m_error = QString::fromUtf8(e.what());
        m_ended = QDateTime::currentDateTime();
        throw;
    }
    m_ended = QDateTime::currentDateTime();
}

// 1 on an error, on a scale not compared, or on any outcome besides Matches and Differs; otherwise
// 2 when a scale differs, else 0. For matches, differs, matches: 2; for matches, unreachable: 1.
int CompareRun::exitStatus() const
{
    if (!m_error.isEmpty() || m_results.size() < m_targets.size())
        return 1;
    bool differs = false;
    for (const ScaleComparison::Result& r : m_results) {
        if (r.outcome == ScaleComparison::Outcome::Differs)
            differs = true;
        else if (r.outcome != ScaleComparison::Outcome::Matches)
            return 1;
    }
    return differs ? 2 : 0;
}

// Failed and any unlisted value give "failed".
QString CompareRun::resultName(ScaleComparison::Outcome outcome)
{
    switch (outcome) {
    case ScaleComparison::Outcome::Matches: return QStringLiteral("matches");
    case ScaleComparison::Outcome::Differs: return QStringLiteral("differs");
    case ScaleComparison::Outcome::Unreachable: return QStringLiteral("unreachable");
    case ScaleComparison::Outcome::CannotRead: return QStringLiteral("cannot_read");
    case ScaleComparison::Outcome::Failed: break;
    }
    return QStringLiteral("failed");
}

QString CompareRun::table() const
{
    // Indexed by the outcome's integer value, so this order must follow the Outcome enumerators.
    static const QString shown[] = {QStringLiteral("aynı"), QStringLiteral("farklı"), QStringLiteral("ulaşılamadı"),
                                    QStringLiteral("okunamadı"), QStringLiteral("yarım kaldı")};
    QString out;
    QTextStream t(&out);
    // Negative field widths pad on the right, which left-aligns the scale and result columns; the
    // counts are right-aligned.
    t << QStringLiteral("%1 %2 %3 %4 %5\n")
             .arg(QStringLiteral("Terazi"), -16)
             .arg(QStringLiteral("Sonuç"), -12)
             .arg(QStringLiteral("Eksik"), 6)
             .arg(QStringLiteral("Farklı"), 7)
             .arg(QStringLiteral("Fazla"), 6);
    for (const ScaleComparison::Result& r : m_results) {
        t << QStringLiteral("%1 %2 %3 %4 %5\n")
                 .arg(r.ip, -16)
                 .arg(shown[int(r.outcome)], -12)
                 .arg(r.count(PluDifference::Kind::Missing), 6)
                 .arg(r.count(PluDifference::Kind::Different), 7)
                 .arg(r.count(PluDifference::Kind::Extra), 6);
        // Each difference goes on an indented line under its scale, with a price only for a side
        // that has one.
        for (const PluDifference& d : r.differences) {
            t << QStringLiteral("    %1 PLU %2 %3")
                     .arg(ScaleComparison::kindText(d.kind), -7)
                     .arg(d.pluCode, -10)
                     .arg(d.name, -30);
            if (d.cataloguePrice)
                t << QStringLiteral("  katalog %1").arg(ScaleComparison::priceText(d.cataloguePrice));
            if (d.scalePrice)
                t << QStringLiteral("  terazi %1").arg(ScaleComparison::priceText(d.scalePrice));
            t << '\n';
        }
    }
    return out;
}

QByteArray CompareRun::toJson() const
{
    QJsonArray scales;
    // One entry per target, paired with its result by index; a target past the last result is
    // marked "not_compared".
    for (qsizetype i = 0; i < m_targets.size(); ++i) {
        QJsonObject scale{{QStringLiteral("ip"), m_targets.at(i)}};
        if (i >= m_results.size()) {
            scale[QStringLiteral("result")] = QStringLiteral("not_compared");
            scales.append(scale);
            continue;
        }
        const ScaleComparison::Result& r = m_results.at(i);
        scale[QStringLiteral("result")] = resultName(r.outcome);
        scale[QStringLiteral("missing")] = r.count(PluDifference::Kind::Missing);
        scale[QStringLiteral("different")] = r.count(PluDifference::Kind::Different);
        scale[QStringLiteral("extra")] = r.count(PluDifference::Kind::Extra);
        QJsonArray differences;
        for (const PluDifference& d : r.differences)
            differences.append(differenceObject(d));
        scale[QStringLiteral("differences")] = differences;
        scales.append(scale);
    }
    // The state is "failed" whenever an error was kept; exit_status repeats exitStatus for the
    // same run.
    const QJsonObject run{
        {QStringLiteral("mode"), QStringLiteral("compare")},
        {QStringLiteral("state"), m_error.isEmpty() ? QStringLiteral("completed") : QStringLiteral("failed")},
        {QStringLiteral("exit_status"), exitStatus()},
        {QStringLiteral("started"), time(m_started)},
        {QStringLiteral("ended"), time(m_ended)},
        {QStringLiteral("error"), m_error},
        {QStringLiteral("scales"), scales},
    };
    return QJsonDocument(run).toJson(QJsonDocument::Indented);
}

} // namespace mv
