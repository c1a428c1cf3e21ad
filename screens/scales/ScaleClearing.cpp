#include "screens/scales/ScaleClearing.h"

#include "scale/ProductLoader.h"
#include "scale/ScaleDriver.h"
#include "screens/common/ActionGuard.h"
#include "screens/common/Dialogs.h"
#include "screens/common/WaitCursor.h"
#include "store/Database.h"
#include "store/ScaleLocks.h"
#include "store/ScalePluTable.h"

#include <QApplication>

#include <optional>

namespace mv {

namespace {

// The connection is closed however the work after connecting ends.
class OpenConnection {
public:
    OpenConnection(ScaleDriver& driver, QByteArray ip) : m_driver(driver), m_ip(std::move(ip)) {}
    ~OpenConnection()
    {
        WaitCursor wait;
        m_driver.disconnect(m_ip);
    }
    OpenConnection(const OpenConnection&) = delete;
    OpenConnection& operator=(const OpenConnection&) = delete;

private:
    ScaleDriver& m_driver;
    QByteArray m_ip;
};

} // namespace

QString ScaleClearing::questionText(const QString& ip)
{
    return ip + QLatin1Char('\r') + QStringLiteral("IP Numaralı Teraziye yüklü PLU bilgileri silinsin mi?");
}

QString ScaleClearing::unreachableText(const QString& ip)
{
    return ip + QLatin1Char('\r') + QStringLiteral("IP Numaralı Terazi ile iletişim kurulamadı..");
}

QString ScaleClearing::clearedText(const QString& ip)
{
    return ip + QLatin1Char('\r') + QStringLiteral("IP Numaralı Teraziye Yüklü PLU ve Kısayol Bilgileri Silindi.");
}

bool ScaleClearing::run(const QString& ip)
{
    if (!m_dialogs.ask(m_parent, questionText(ip)))
        return false;
    std::optional<ActionGuard::BusyHold> busy;
    if (m_guard)
        busy.emplace(*m_guard);
    switch (clear(ip)) {
    case Result::Cleared: m_dialogs.notice(m_parent, clearedText(ip)); return true;
    case Result::Busy: m_dialogs.notice(m_parent, ProductLoader::busyNotice(ip)); return false;
    case Result::Unreachable: break;
    }
    m_dialogs.notice(m_parent, unreachableText(ip));
    return false;
}

ScaleClearing::Result ScaleClearing::clear(const QString& ip)
{
    // A loading of the scale under way (an unattended run) would go on writing its memory
    // after the clear: the scale is cleared only while nobody loads it.
    std::optional<ScaleLocks> locks;
    if (m_memory) {
        locks.emplace(*m_memory);
        if (!locks->take(ip))
            return Result::Busy;
    }
    const QByteArray address = ip.toLatin1();
    int connected = 0;
    {
        WaitCursor wait;
        connected = m_driver.connect(m_driver.lfzkFile(), m_driver.systemCfgFile(), address);
    }
    if (connected < 0)
        return Result::Unreachable;
    OpenConnection connection(m_driver, address);
    if (m_memory) {
        ScalePluTable(*m_memory).forget(ip);
        m_memory->commit();
    }
    WaitCursor wait;
    // A scale that did not take the request is reported as one that cannot be reached:
    // its memory is as it was.
    return m_driver.clearPluData(address) < 0 ? Result::Unreachable : Result::Cleared;
}

} // namespace mv
