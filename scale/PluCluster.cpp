/*
 * Lays one product record into a block of four identical slots followed by their texts, and
 * fingerprints that block. build sizes the reused buffer for the record's texts and zeroes it.
 * Then, for each slot, it copies the name and barcode into the text area and writes the record
 * pointing at them. fingerprint hashes the finished bytes, so it depends on every byte build
 * writes, zero padding included.
 */
#include "scale/PluCluster.h"

#include <QCryptographicHash>
#include <QtEndian>

#include <cstring>

namespace mv {

PluCluster::PluCluster()
{
    // Room for four pairs of long names and barcodes, so the buffer never grows in practice.
    m_buffer.reserve(Size + SlotCount * 2 * 64);
}

const QByteArray& PluCluster::build(const PluRecord& record)
{
    // One slot's text pair with both terminators: a 4-byte name and a 3-byte barcode give 9, so
    // the buffer is 272 + 4 × 9 = 308 bytes.
    const qsizetype pair = record.name.size() + 1 + record.barcode.size() + 1;
    m_buffer.resize(Size + SlotCount * pair);
    char* data = m_buffer.data();
    // Zeroing gives the texts their terminating zeros and leaves no byte of an earlier product in
    // the reused buffer.
    std::memset(data, 0, std::size_t(m_buffer.size()));

    for (int k = 0; k < SlotCount; ++k) {
        // For the example above, slot 1 puts its name at 272 + 9 = 281 and its barcode at 281 + 5
        // = 286.
        const qsizetype nameAt = Size + k * pair;
        const qsizetype barcodeAt = nameAt + record.name.size() + 1;
        std::memcpy(data + nameAt, record.name.constData(), std::size_t(record.name.size()));
        std::memcpy(data + barcodeAt, record.barcode.constData(), std::size_t(record.barcode.size()));
        record.write(data + k * PluRecord::Size, std::uint32_t(nameAt), std::uint32_t(barcodeAt));
    }
    return m_buffer;
}

qint64 PluCluster::fingerprint(const QByteArray& cluster)
{
    const QByteArray sha = QCryptographicHash::hash(cluster, QCryptographicHash::Sha1);
    // Only the first 8 of SHA-1's 20 bytes are read, as a signed big-endian number.
    return qFromBigEndian<qint64>(sha.constData());
}

qint64 PluCluster::fingerprint(const PluRecord& record)
{
    // A local cluster is built, so no loader's buffer is touched by this overload.
    PluCluster cluster;
    return fingerprint(cluster.build(record));
}

} // namespace mv
