/*
 * Keeps a simulated scale's memory: products in a map ordered by code, two hotkey tables, messages
 * by number and a count of clear requests. Write requests change it through the store, clear and
 * delete methods. Read-back goes through digest and page, which walk the map in rising code order.
 * record turns a product back into the program's Windows-1254 record, so fingerprint and digest
 * match what the program computes for the same product. toJson, toJsonText and writeTo produce the
 * state file image.
 */
#include "tools/scale-sim/ScaleMemory.h"

#include "scale/PluCluster.h"
#include "values/Cp1254.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QSaveFile>

namespace mv::sim {

void ScaleMemory::storePlus(const std::vector<SimPluRecord>& records)
{
    // Within one call a later record of the same code overwrites an earlier one, and the map keeps
    // codes in rising order, which page and digest rely on.
    for (const SimPluRecord& r : records)
        plus[r.code] = r;
}

void ScaleMemory::storeHotkeys(int table, const HotkeyTable& keys)
{
    // at() throws std::out_of_range for a table other than 0 or 1; index 0 holds table 1.
    hotkeys.at(std::size_t(table)) = keys;
}

void ScaleMemory::storeMessage(std::int32_t number, const QString& text)
{
    messages[number] = text;
}

void ScaleMemory::clearPluData()
{
    // Messages survive a clear, and clears is counted even when nothing was held.
    plus.clear();
    hotkeys = {};
    ++clears;
}

std::uint32_t ScaleMemory::deleteRange(std::int32_t from, std::int32_t to)
{
    // lower_bound finds the first code >= from and upper_bound the first code > to. With codes 5,
    // 7, 9 and the range 6 ... 9, first is 7 and last is the end, so n is 2 and 5 remains. This
    // needs from <= to, so that first does not come after last.
    const auto first = plus.lower_bound(from);
    const auto last = plus.upper_bound(to);
    const auto n = std::uint32_t(std::distance(first, last));
    plus.erase(first, last);
    return n;
}

void ScaleMemory::lose()
{
    // Unlike clearPluData, the clears count is left alone.
    plus.clear();
    hotkeys = {};
    messages.clear();
}

qint64 ScaleMemory::fingerprint(const SimPluRecord& r)
{
    // The fingerprint is taken from the program's own record, so equal products give equal
    // fingerprints on both sides.
    return PluCluster::fingerprint(record(r));
}

PluRecord ScaleMemory::record(const SimPluRecord& r)
{
    PluRecord record;
    record.name = toCp1254(r.name);
    record.pluCode = r.code;
    record.barcode = toCp1254(r.barcode);
    record.barcodeType = r.barcodeType;
    record.price = r.price;
    record.productType = r.type;
    record.department = r.department;
    record.tare = r.tare;
    record.shelfLife = r.shelfLife;
    // The narrowing keeps only the low eight bits of message and label.
    record.message = std::uint8_t(r.message);
    record.label = std::uint8_t(r.label);
    return record;
}

PluDigest ScaleMemory::digest() const
{
    PluDigest d;
    // The map yields products in rising code order, so the digest is fed in that order.
    for (const auto& [code, r] : plus)
        d.add(code, fingerprint(r));
    return d;
}

std::vector<const SimPluRecord*> ScaleMemory::page(std::int32_t from, std::int32_t to, std::uint32_t limit,
                                                   bool& more) const
{
    std::vector<const SimPluRecord*> out;
    // The loop stops at the map's end, at the first code past `to`, or once `limit` products are
    // taken. `more` then looks at where it stopped. With codes 1 to 4, the range 2 ... 4 and a
    // limit of 2, it gives 2 and 3 and stops at 4, so more is true. With a limit of 3 it reaches
    // the end, so more is false.
    auto it = plus.lower_bound(from);
    for (; it != plus.end() && it->first <= to && out.size() < limit; ++it)
        out.push_back(&it->second);
    more = it != plus.end() && it->first <= to;
    return out;
}

QJsonObject ScaleMemory::toJson() const
{
    QJsonArray plusArray;
    for (const auto& [code, r] : plus) {
        plusArray.append(QJsonObject{
            {QStringLiteral("code"), r.code},
            {QStringLiteral("name"), r.name},
            {QStringLiteral("barcode"), r.barcode},
            {QStringLiteral("barcode_type"), r.barcodeType},
            {QStringLiteral("price"), r.price},
            {QStringLiteral("type"), r.type},
            {QStringLiteral("department"), r.department},
            {QStringLiteral("tare"), r.tare},
            {QStringLiteral("shelf_life"), r.shelfLife},
            {QStringLiteral("message"), r.message},
            {QStringLiteral("label"), r.label},
        });
    }
    QJsonObject hotkeyObject;
    // Indices 0 and 1 are written under the keys "1" and "2".
    for (int t = 0; t < 2; ++t) {
        QJsonArray keys;
        for (const std::int32_t code : hotkeys[std::size_t(t)])
            keys.append(code);
        hotkeyObject.insert(QString::number(t + 1), keys);
    }
    QJsonArray messageArray;
    for (const auto& [number, text] : messages)
        messageArray.append(QJsonObject{{QStringLiteral("number"), number}, {QStringLiteral("text"), text}});
    return QJsonObject{
        {QStringLiteral("plus"), plusArray},
        {QStringLiteral("hotkeys"), hotkeyObject},
        {QStringLiteral("messages"), messageArray},
        {QStringLiteral("clears"), clears},
    };
}

QByteArray ScaleMemory::toJsonText() const
{
    return QJsonDocument(toJson()).toJson(QJsonDocument::Indented);
}

bool ScaleMemory::writeTo(const QString& path, QString* error) const
{
    QSaveFile file(path);
    // QSaveFile writes to a temporary file and replaces `path` only on commit. A failure at any
    // step leaves the old file in place and reports the file's errorString.
    if (!file.open(QIODevice::WriteOnly) || file.write(toJsonText()) < 0 || !file.commit()) {
        if (error)
            *error = path + QStringLiteral(": ") + file.errorString();
        return false;
    }
    return true;
}

} // namespace mv::sim
