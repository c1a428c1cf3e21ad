/*
 * Keeps the database's table of which PLU fingerprint each scale holds in step with loadings. The
 * constructor computes one fingerprint per product from its built cluster and marks the products
 * that cannot be converted. prepare builds the LoadPlan from the table and forgets, before
 * anything is sent, the rows of products about to change. For a checked changed-only loading,
 * replan rebuilds the plan and corrects the table from the scale's real directory. keep records
 * acknowledged products in bounded batches while sending, and remember settles the table from the
 * scale's final result.
 */
#include "scale/ScaleLoadMemory.h"

#include "feedback/OperationFeedback.h"
#include "feedback/PendingWork.h"
#include "scale/ConversionError.h"
#include "scale/PluCluster.h"
#include "scale/PluRecord.h"
#include "store/Database.h"
#include "store/ScalePluTable.h"

#include <algorithm>

namespace mv {

namespace {

// A long write asks for a stop every so many rows.
constexpr int kStopCheckEvery = 256;

// The row of `code` in `held` (ordered by PLU code), or null.
const HeldPlu* find(const std::vector<HeldPlu>& held, qint32 code)
{
    // lower_bound needs `held` sorted by code, as heldInOrder and the sort in replan give it.
    const auto it =
        std::lower_bound(held.begin(), held.end(), code, [](const HeldPlu& h, qint32 c) { return h.pluCode < c; });
    return it != held.end() && it->pluCode == code ? &*it : nullptr;
}

// The entry of `code` in `entries` (ordered by PLU code), or null.
const ScaleDriver::PluEntry* find(const std::vector<ScaleDriver::PluEntry>& entries, qint32 code)
{
    const auto it = std::lower_bound(entries.begin(), entries.end(), code,
                                     [](const ScaleDriver::PluEntry& e, qint32 c) { return e.pluCode < c; });
    return it != entries.end() && it->pluCode == code ? &*it : nullptr;
}

} // namespace

ScaleLoadMemory::ScaleLoadMemory(Database& db, Use use, const QList<Product>& products)
    : m_db(db), m_use(use), m_products(products)
{
    PluRecord record;
    PluCluster cluster;
    // A product whose conversion throws ConversionError keeps fingerprint 0 and converts false, so
    // it is never taken as unchanged and never remembered.
    m_fingerprints.resize(size_t(products.size()));
    m_converts.resize(size_t(products.size()));
    for (qsizetype i = 0; i < products.size(); ++i) {
        try {
            record.assign(products.at(i));
        } catch (const ConversionError&) {
            continue;
        }
        m_fingerprints[size_t(i)] = fingerprint(cluster.build(record));
        m_converts[size_t(i)] = true;
    }
}

qint64 ScaleLoadMemory::fingerprint(const QByteArray& cluster)
{
    return PluCluster::fingerprint(cluster);
}

QString ScaleLoadMemory::pendingText(const QString& ip)
{
    return QStringLiteral("terazilerin ürün hafızasının yazılması (%1)").arg(ip);
}

void ScaleLoadMemory::checkStop(int step)
{
    // Only with feedback set, and only on every 256th step (256, 512, ...), so long writes ask
    // about a stop without doing it per row.
    if (m_feedback && step % kStopCheckEvery == 0)
        m_feedback->checkStop();
}

LoadPlan ScaleLoadMemory::prepare(const QString& ip)
{
    const PendingWork::Scope pending(pendingText(ip));
    const std::vector<HeldPlu> held = ScalePluTable(m_db).heldInOrder(ip);
    LoadPlan plan;
    plan.m_ip = ip;
    plan.m_products = &m_products;
    plan.m_all = m_use == Use::Refresh;
    // Only changed-only loadings are checked. When correcting, the check reads the whole directory
    // instead of the digest.
    if (m_use == Use::ChangedOnly) {
        plan.m_checks = true;
        plan.m_readsDirectory = m_correcting;
        // The expected digest is built from the rows as they stand before forgetNow removes any.
        for (const HeldPlu& h : held)
            plan.m_expected.add(h.pluCode, h.fingerprint);
    }
    // Rows of products the scale is about to be sent differently.
    std::vector<qint32> untrue;
    for (qsizetype i = 0; i < m_products.size(); ++i) {
        const qint32 code = m_products.at(i).pluKodu;
        const HeldPlu* h = find(held, code);
        // Unchanged needs a row, a successful conversion and an equal fingerprint.
        const bool same = h && converts(i) && h->fingerprint == fingerprintAt(i);
        if (m_use == Use::ChangedOnly) {
            if (same) {
                ++plan.m_unchanged;
                continue;
            }
            // Changed-only plans list just the products to send, as indexes into m_products. Other
            // uses send every product in order and leave m_places empty.
            plan.m_places.push_back(qint32(i));
        }
        // One flag per sent product: remember it once acknowledged. It is false for unconvertible
        // products, and for products whose row already matches.
        plan.m_write.push_back(!same && converts(i));
        // A row that disagrees with what will be sent is forgotten before sending. For checked
        // loadings, its old fingerprint is kept so replan can rebuild what the memory believed.
        if (h && !same) {
            untrue.push_back(code);
            if (plan.m_checks)
                plan.m_forgotten.emplace_back(code, h->fingerprint);
        }
    }
    plan.m_places.shrink_to_fit();
    plan.m_write.shrink_to_fit();
    forgetNow(ip, untrue);
    return plan;
}

void ScaleLoadMemory::forgetNow(const QString& ip, const std::vector<qint32>& codes)
{
    if (codes.empty())
        return;
    ScalePluTable::Writer writer(m_db, ip);
    int step = 0;
    for (const qint32 code : codes) {
        checkStop(++step);
        writer.forget(code);
    }
    // Before the first product goes out: whatever ends the loading now, no row claims
    // what the scale may no longer hold.
    m_db.commit();
}

void ScaleLoadMemory::replan(LoadPlan& plan, const std::vector<ScaleDriver::PluEntry>& scale)
{
    const PendingWork::Scope pending(pendingText(plan.m_ip));
    // These rows no longer include the ones prepare forgot, which are added back below.
    const std::vector<HeldPlu> now = ScalePluTable(m_db).heldInOrder(plan.m_ip);
    // What the memory said when the loading began: the rows now, and those prepare() forgot.
    std::vector<HeldPlu> believed = now;
    for (const auto& [code, fp] : plan.m_forgotten)
        believed.push_back({code, fp});
    // Sorted because find's lower_bound depends on the order.
    std::sort(believed.begin(), believed.end(),
              [](const HeldPlu& a, const HeldPlu& b) { return a.pluCode < b.pluCode; });
    std::vector<qint32> catalogue;
    catalogue.reserve(size_t(m_products.size()));
    for (const Product& p : m_products)
        catalogue.push_back(p.pluKodu);
    std::sort(catalogue.begin(), catalogue.end());

    ScaleDrift drift;
    // Drift compares the belief with the scale: a believed code the scale lacks is missing, and
    // one with another fingerprint is different.
    for (const HeldPlu& h : believed) {
        const ScaleDriver::PluEntry* e = find(scale, h.pluCode);
        if (!e)
            ++drift.missing;
        else if (e->fingerprint != h.fingerprint)
            ++drift.different;
    }
    plan.m_extras.clear();
    // `scale` is in rising order of code, so m_extras ends up sorted, as the binary_search in
    // correct requires.
    for (const ScaleDriver::PluEntry& e : scale) {
        if (std::binary_search(catalogue.begin(), catalogue.end(), e.pluCode))
            continue;
        const HeldPlu* h = find(believed, e.pluCode);
        if (!h)
            ++drift.extra;
        // An extra the memory did not know, or knew differently, is queued for deletion. One it
        // knew exactly is queued only when correcting. For example, a scale code 900 outside the
        // catalogue with a matching row is kept unless m_correcting.
        if (!h || h->fingerprint != e.fingerprint || m_correcting)
            plan.m_extras.push_back(e.pluCode);
    }
    plan.m_drift = drift;
    // The plan is rebuilt from the scale before the table is corrected, and m_kept starts over at
    // 0.
    choose(plan, scale);
    correct(plan, now, scale);
}

void ScaleLoadMemory::choose(LoadPlan& plan, const std::vector<ScaleDriver::PluEntry>& scale) const
{
    plan.m_places.clear();
    plan.m_write.clear();
    plan.m_unchanged = 0;
    plan.m_kept = 0;
    for (qsizetype i = 0; i < m_products.size(); ++i) {
        const ScaleDriver::PluEntry* e = find(scale, m_products.at(i).pluKodu);
        // Products the scale already holds exactly are skipped. Every other convertible product is
        // written, because correct forgets any row that disagrees with the scale.
        if (e && converts(i) && e->fingerprint == fingerprintAt(i)) {
            ++plan.m_unchanged;
            continue;
        }
        plan.m_places.push_back(qint32(i));
        plan.m_write.push_back(converts(i));
    }
    plan.m_places.shrink_to_fit();
    plan.m_write.shrink_to_fit();
}

void ScaleLoadMemory::correct(const LoadPlan& plan, const std::vector<HeldPlu>& now,
                              const std::vector<ScaleDriver::PluEntry>& scale)
{
    ScalePluTable::Writer writer(m_db, plan.m_ip);
    int step = 0;
    // Rows the scale proves untrue go first, and rows of products about to be deleted.
    const auto deleted = [&](qint32 code) {
        return std::binary_search(plan.m_extras.begin(), plan.m_extras.end(), code);
    };
    for (const HeldPlu& h : now) {
        const ScaleDriver::PluEntry* e = find(scale, h.pluCode);
        // Forget rows for codes the scale lacks, holds differently, or is about to lose as an
        // extra.
        if (!e || e->fingerprint != h.fingerprint || deleted(h.pluCode)) {
            checkStop(++step);
            writer.forget(h.pluCode);
        }
    }
    // Products the scale holds as the catalogue sends them, which the memory did not know.
    for (qsizetype i = 0; i < m_products.size(); ++i) {
        const qint32 code = m_products.at(i).pluKodu;
        const ScaleDriver::PluEntry* e = find(scale, code);
        if (!e || !converts(i) || e->fingerprint != fingerprintAt(i))
            continue;
        const HeldPlu* h = find(now, code);
        if (!h || h->fingerprint != e->fingerprint) {
            checkStop(++step);
            writer.remember(code, e->fingerprint);
        }
    }
    m_db.commit();
}

int ScaleLoadMemory::keep(LoadPlan& plan, qsizetype acknowledged, int limit)
{
    // Clamped to the plan's size. Nothing is done if all acknowledged products are already kept or
    // nothing is to be written.
    acknowledged = std::min(acknowledged, plan.size());
    if (plan.m_kept >= acknowledged || plan.m_write.empty())
        return 0;
    const PendingWork::Scope pending(pendingText(plan.m_ip));
    ScalePluTable::Writer writer(m_db, plan.m_ip);
    int written = 0;
    qsizetype k = plan.m_kept;
    // At most `limit` rows per call, resuming from m_kept next time. For example, with 1000
    // acknowledged, limit 256 and nothing kept, the loop stops just after the 256th written row
    // and m_kept points past it.
    for (; k < acknowledged && written < limit; ++k) {
        if (!plan.m_write[size_t(k)])
            continue;
        checkStop(++written);
        const qsizetype place = plan.place(k);
        writer.remember(m_products.at(place).pluKodu, fingerprintAt(place));
    }
    plan.m_kept = k;
    m_db.commit();
    return written;
}

void ScaleLoadMemory::remember(const ProductLoader::ScaleResult& result, LoadPlan& plan)
{
    using Outcome = ProductLoader::Outcome;
    // An unreachable scale was sent nothing, so the table stays as prepare left it.
    if (result.outcome != Outcome::Loaded && result.outcome != Outcome::TransferFailed)
        return;
    const PendingWork::Scope pending(pendingText(plan.m_ip));
    // What the table holds now: another program may have changed it since the loading
    // began (the scale's lock keeps other loadings away, not every writer).
    const std::vector<HeldPlu> now = ScalePluTable(m_db).heldInOrder(plan.m_ip);
    ScalePluTable::Writer writer(m_db, plan.m_ip);
    // `sent` counts acknowledged products in plan order, clamped to the plan.
    const qsizetype acknowledged = std::min<qsizetype>(result.sent, plan.size());
    std::vector<qint32> acknowledgedCodes;
    int step = 0;
    for (qsizetype k = 0; k < acknowledged; ++k) {
        const qsizetype place = plan.place(k);
        if (!converts(place))
            continue;
        const qint32 code = m_products.at(place).pluKodu;
        const qint64 fp = fingerprintAt(place);
        if (m_use == Use::Refresh)
            acknowledgedCodes.push_back(code);
        const HeldPlu* h = find(now, code);
        // Rows that keep already wrote match and are skipped, so remembering twice writes nothing.
        if (!h || h->fingerprint != fp) {
            checkStop(++step);
            writer.remember(code, fp);
        }
    }
    if (m_use == Use::Refresh) {
        // Only what the scale acknowledged now is known.
        std::sort(acknowledgedCodes.begin(), acknowledgedCodes.end());
        // A Refresh rewrote every product, so any row not acknowledged in this run no longer
        // describes the scale.
        for (const HeldPlu& h : now) {
            if (!std::binary_search(acknowledgedCodes.begin(), acknowledgedCodes.end(), h.pluCode)) {
                checkStop(++step);
                writer.forget(h.pluCode);
            }
        }
    } else if (result.outcome != Outcome::Loaded && acknowledged < plan.size()) {
        // The product whose transfer failed: its copy on the scale is unknown.
        const qint32 code = m_products.at(plan.place(acknowledged)).pluKodu;
        // The row is forgotten only if one exists for that code.
        if (find(now, code))
            writer.forget(code);
    }
    // Lets a later keep on this plan start past everything settled here.
    plan.m_kept = acknowledged;
}

} // namespace mv
