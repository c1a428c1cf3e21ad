#include "scale/ProductLoader.h"

#include "scale/ScaleDriver.h"
#include "settings/Cp1254.h"
#include "store/OperationFeedback.h"
#include "store/OperationLog.h"

#include <QElapsedTimer>
#include <QtGlobal>

namespace mv {

ProductLoader::ProductLoader(ScaleDriver& driver, OperationLog& log, OperationFeedback& feedback)
    : m_driver(driver), m_log(log), m_feedback(feedback)
{
}

QString ProductLoader::loadedText(const QString& ip, int count, Mode mode)
{
    const QString middle = mode == Mode::Manual ? QStringLiteral(" IP Numaralı Teraziye ")
                                                : QStringLiteral(" IP Numaralı Teraziye Otomatik Modda ");
    return ip + middle + QString::number(count) + QStringLiteral(" Adet Ürün Bilgisi Yüklendi.");
}

QString ProductLoader::unreachableNotice(const QString& ip)
{
    return ip + QLatin1Char('\r') + QStringLiteral("IP Numaralı Terazi ile iletişim kurulamadı..");
}

QString ProductLoader::unreachableText(const QString& ip)
{
    return ip + QStringLiteral(" IP Numaralı Terazi ile iletişim kurulamadı.");
}

QString ProductLoader::failedText(const QString& ip)
{
    return ip + QStringLiteral(" IP Numaralı Teraziye Ürün Bilgileri Yüklenemedi.");
}

void ProductLoader::report(const ScaleResult& result, int productCount, Mode mode)
{
    if (result.outcome == Outcome::Unreachable && mode == Mode::Manual) {
        m_feedback.notice(unreachableNotice(result.ip));
        return;
    }
    const QString text = result.outcome == Outcome::Loaded       ? loadedText(result.ip, productCount, mode)
                         : result.outcome == Outcome::Unreachable ? unreachableText(result.ip)
                                                                  : failedText(result.ip);
    m_log.write(text);
    m_feedback.setStatus(text);
}

ProductLoader::Outcome ProductLoader::loadScale(const QString& ip, const QList<Product>& rows, Mode mode)
{
    QElapsedTimer clock;
    clock.start();
    ScaleResult result { ip, Outcome::Unreachable, 0, 0 };
    const auto finish = [&](Outcome outcome) {
        result.outcome = outcome;
        result.seconds = double(clock.nsecsElapsed()) / 1e9;
        m_results << result;
        report(result, int(rows.size()), mode);
        return outcome;
    };

    const QByteArray address = toCp1254(ip);
    if (m_driver.connect(ScaleDriver::lfzkPath(), ScaleDriver::systemCfgPath(), address) < 0)
        return finish(Outcome::Unreachable);

    const int count = int(rows.size());
    bool gaugeShown = true;
    m_feedback.beginProgress(qMax(0, count - 1));
    try {
        for (int r = 0; r < count; ++r) {
            m_record.assign(rows.at(r));
            const QByteArray& cluster = m_cluster.build(m_record);
            m_feedback.setProgress(r);
            if (m_driver.transferPluCluster(cluster) < 0) {
                gaugeShown = false;
                m_feedback.endProgress();
                m_driver.disconnect(address);
                return finish(Outcome::TransferFailed);
            }
            ++result.sent;
        }
        gaugeShown = false;
        m_feedback.endProgress();
        finish(Outcome::Loaded);
    } catch (...) {
        // Never leave the scale connected or the wait cursor up behind an error.
        if (gaugeShown)
            m_feedback.endProgress();
        m_driver.disconnect(address);
        throw;
    }
    m_driver.disconnect(address);
    return Outcome::Loaded;
}

QList<ProductLoader::Outcome> ProductLoader::loadScales(const QStringList& ips, const QList<Product>& rows, Mode mode)
{
    QList<Outcome> outcomes;
    outcomes.reserve(ips.size());
    for (const QString& ip : ips)
        outcomes << loadScale(ip, rows, mode);
    return outcomes;
}

} // namespace mv
