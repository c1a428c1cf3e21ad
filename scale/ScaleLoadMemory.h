#pragma once

#include "scale/LoadPlan.h"
#include "scale/ProductLoader.h"
#include "scale/ScaleDriver.h"
#include "store/ProductTable.h"
#include "store/ScalePluTable.h"

#include <QByteArray>
#include <QList>
#include <QString>

#include <vector>

namespace mv {

class Database;
class OperationFeedback;

// What a loading keeps of each scale in MV_TERAZI_PLU (ScalePluTable): the fingerprint
// of every PLU cluster the scale acknowledged.
//
// Refresh (every full load) sends every product and leaves the scale's memory holding
// what it acknowledged. ChangedOnly sends only the products whose cluster differs from
// what the scale acknowledged, in their order, and adds what it acknowledged.
//
// Every row the table holds is true of its scale at every commit, whatever ends the
// loading (a stop, a kill, a power loss, a window that dies):
// - before the first product goes out, prepare() forgets, and commits, every row of a
//   product the scale is about to be sent differently, so no row ever claims the old
//   cluster of a product that may already have the new one;
// - while the scale loads, keep() adds the rows of what it acknowledged so far (only
//   rows of acknowledged products are ever added);
// - at the scale's end, remember() writes what is still missing against what the table
//   holds at that moment (not as it was when the loading began), and a full load forgets
//   the rows of products the scale did not acknowledge now.
// A stopped scale gets nothing more written: its memory may know less than the scale
// holds, and what it lacks is sent again next time. The product whose transfer failed
// is never remembered, as its copy on the scale is unknown.
//
// One product list serves every scale: a scale's plan (LoadPlan) holds only the places
// of the products it is sent and a bit per product. The fingerprints are taken
// once per loading; the memory is read and written on the thread that owns the database.
class ScaleLoadMemory {
public:
    enum class Use { Refresh, ChangedOnly };

    ScaleLoadMemory(Database& db, Use use, const QList<Product>& products);

    Use use() const { return m_use; }
    // The fingerprint of a cluster as sent: the first 8 bytes of its SHA-1.
    static qint64 fingerprint(const QByteArray& cluster);
    // A changed-only loading that sends a scale its differences from the catalogue, as the
    // scale list's "Farkları Gönder" does: each plan reads the scale's directory (no digest
    // first), and every product the catalogue does not have is deleted from the scale.
    void setCorrecting(bool on) { m_correcting = on; }
    // Asked between the steps of a long write: a stop ends it there (the rows written so
    // far are true, so any part of a write may stand).
    void setFeedback(OperationFeedback* feedback) { m_feedback = feedback; }

    // The products to send to the scale at `ip`, in the order they were handed over; the
    // rows about to become untrue are forgotten and committed before it returns.
    LoadPlan prepare(const QString& ip);
    // A changed-only plan whose check found the scale other than its memory says: `scale`
    // is what the scale holds (its directory, in rising order of code). The plan then sends
    // what the scale lacks or holds otherwise than the catalogue, and deletes first what
    // neither the memory nor the catalogue knows (a product the memory knew as the scale
    // holds it stays, as it does on every changed-only loading); the drift is what differs
    // from the memory. Rows the scale proves untrue are forgotten, and rows of products it
    // holds as the catalogue sends them are written, then committed, before anything is sent.
    void replan(LoadPlan& plan, const std::vector<ScaleDriver::PluEntry>& scale);
    // Adds the rows of the products the scale acknowledged, up to `acknowledged` of its
    // plan, from where the last call ended, at most `limit` rows, and commits. Returns
    // the rows written.
    int keep(LoadPlan& plan, qsizetype acknowledged, int limit);
    // Writes what the scale of `result` ends with (see above); nothing for a scale that
    // was stopped, was not reached, or that another loading held.
    void remember(const ProductLoader::ScaleResult& result, LoadPlan& plan);

    // What PendingWork calls the writing of a scale's memory.
    static QString pendingText(const QString& ip);

private:
    bool converts(qsizetype place) const { return m_converts[size_t(place)]; }
    qint64 fingerprintAt(qsizetype place) const { return m_fingerprints[size_t(place)]; }
    void checkStop(int step);
    // The new places of a plan against what the scale holds.
    void choose(LoadPlan& plan, const std::vector<ScaleDriver::PluEntry>& scale) const;
    // Makes the scale's rows agree with what it holds, where the catalogue agrees too.
    void correct(const LoadPlan& plan, const std::vector<HeldPlu>& now,
                 const std::vector<ScaleDriver::PluEntry>& scale);
    // Forgets the rows of `codes` of the scale at `ip` and commits.
    void forgetNow(const QString& ip, const std::vector<qint32>& codes);

    Database& m_db;
    Use m_use;
    QList<Product> m_products;
    // By place in the product list; a product that cannot be converted has no
    // fingerprint (it is always sent, so the loading ends at it with ConversionError).
    std::vector<qint64> m_fingerprints;
    std::vector<bool> m_converts;
    OperationFeedback* m_feedback = nullptr;
    bool m_correcting = false;
};

} // namespace mv
