/*
 * Loads one scale's hotkey tables. loadScale connects, sends the block built from each table,
 * disconnects and only then shows a box. The progress display and the connection are closed on
 * every path, including thrown errors. block, fromAssignments and emptied turn stored assignments
 * into the blocks that are sent, and the text helpers build the three-line result boxes.
 */
#include "scale/HotkeyLoader.h"

#include "feedback/OperationFeedback.h"
#include "store/HotkeyTable.h"
#include "values/Cp1254.h"

namespace mv {

namespace {

QString boxText(const QString& ip, const QString& middle, const QString& last)
{
    return ip + QLatin1Char('\r') + middle + QLatin1Char('\r') + last;
}

} // namespace

HotkeyLoader::HotkeyLoader(ScaleDriver& driver, OperationFeedback& feedback) : m_driver(driver), m_feedback(feedback)
{
}

QString HotkeyLoader::loadedText(const QString& ip, Mode mode)
{
    return boxText(ip, QStringLiteral("IP Numaralı Teraziye"),
                   mode == Mode::Load ? QStringLiteral("Kısayol Bilgileri Yüklendi.")
                                      : QStringLiteral("Yüklü Kısayol Bilgileri Silindi."));
}

QString HotkeyLoader::unreachableText(const QString& ip)
{
    return boxText(ip, QStringLiteral("IP Numaralı Terazi İle"), QStringLiteral("İletişim Kurulamadı.."));
}

QString HotkeyLoader::rejectedText(const QString& ip)
{
    return boxText(ip, QStringLiteral("IP Numaralı Teraziye"), QStringLiteral("Kısayol Bilgileri Yüklenemedi."));
}

ScaleDriver::HotkeyBlock HotkeyLoader::block(const Table& table)
{
    // Value-initialised, so every entry no listed key sets sends 0. Key 1 fills entry 0, and a key
    // of 0 or one past the block's size is skipped.
    ScaleDriver::HotkeyBlock out{};
    for (const Key& k : table)
        if (k.key >= 1 && k.key <= int(out.size()))
            out[std::size_t(k.key - 1)] = k.pluKodu;
    return out;
}

HotkeyLoader::Table HotkeyLoader::fromAssignments(const QList<HotkeyAssignment>& rows)
{
    Table out;
    out.reserve(rows.size());
    for (const HotkeyAssignment& row : rows)
        out << Key{row.key, row.pluKodu};
    return out;
}

HotkeyLoader::Table HotkeyLoader::emptied(const Table& table)
{
    Table out = table;
    for (Key& k : out)
        k.pluKodu = 0;
    return out;
}

HotkeyLoader::Outcome HotkeyLoader::loadScale(const QString& ip, const Table& table1, const Table& table2, Mode mode)
{
    const QByteArray address = toCp1254(ip);
    m_feedback.beginProgress(0);
    bool working = true;
    // The flag lets endWork be called on every exit path while endProgress runs only once.
    auto endWork = [&] {
        if (working) {
            working = false;
            m_feedback.endProgress();
        }
    };
    try {
        // A negative connect result means unreachable; no disconnect is sent then. An exception
        // from connect still closes the progress display before it is passed on.
        if (m_driver.connect(m_driver.lfzkFile(), m_driver.systemCfgFile(), address) < 0) {
            endWork();
            m_feedback.stopNotice(unreachableText(ip));
            return Outcome::Unreachable;
        }
    } catch (...) {
        endWork();
        throw;
    }

    Outcome outcome = Outcome::Loaded;
    try {
        // Table 2 is sent only when table 1 was accepted; a negative transfer result counts as
        // rejected.
        m_block = block(table1);
        if (m_driver.transferHotkey(m_block, 0) < 0) {
            outcome = Outcome::Rejected;
        } else {
            m_block = block(table2);
            if (m_driver.transferHotkey(m_block, 1) < 0)
                outcome = Outcome::Rejected;
        }
    } catch (...) {
        // Never leave the scale connected or the wait cursor up behind an error.
        endWork();
        m_driver.disconnect(address);
        throw;
    }
    endWork();
    // The scale is free before the box waits for the user.
    m_driver.disconnect(address);
    // Loaded only when both transfers gave non-negative results.
    if (outcome == Outcome::Loaded)
        m_feedback.notice(loadedText(ip, mode));
    else
        m_feedback.stopNotice(rejectedText(ip));
    return outcome;
}

} // namespace mv
