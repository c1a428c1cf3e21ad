/*
 * Keeps the count and two wrapping 64-bit sums that summarise a set of PLUs. add and remove change
 * them by the two numbers that part derives from one PLU's code and fingerprint. The constructor
 * and bytes convert the sums from and to the 16 wire bytes, low sum first.
 */
#include "scale/PluDigest.h"

#include <QCryptographicHash>
#include <QtEndian>

namespace mv {

PluDigest::PluDigest(quint32 count, const Bytes& bytes) : m_count(count)
{
    m_sum[0] = qFromLittleEndian<quint64>(bytes.data());
    m_sum[1] = qFromLittleEndian<quint64>(bytes.data() + 8);
}

std::array<quint64, 2> PluDigest::part(qint32 pluCode, qint64 fingerprint)
{
    char input[12];
    qToLittleEndian<qint32>(pluCode, input);
    qToLittleEndian<qint64>(fingerprint, input + 4);
    const QByteArray sha = QCryptographicHash::hash(QByteArrayView(input, sizeof input), QCryptographicHash::Sha1);
    return {qFromLittleEndian<quint64>(sha.constData()), qFromLittleEndian<quint64>(sha.constData() + 8)};
}

void PluDigest::add(qint32 pluCode, qint64 fingerprint)
{
    const auto p = part(pluCode, fingerprint);
    // Unsigned wrap-around makes remove the exact inverse of add, in any order of calls.
    ++m_count;
    m_sum[0] += p[0];
    m_sum[1] += p[1];
}

void PluDigest::remove(qint32 pluCode, qint64 fingerprint)
{
    const auto p = part(pluCode, fingerprint);
    // Subtracting the same two parts that add summed brings the sums back exactly, even across a
    // wrap past 2^64.
    --m_count;
    m_sum[0] -= p[0];
    m_sum[1] -= p[1];
}

PluDigest::Bytes PluDigest::bytes() const
{
    Bytes out{};
    qToLittleEndian<quint64>(m_sum[0], out.data());
    qToLittleEndian<quint64>(m_sum[1], out.data() + 8);
    return out;
}

} // namespace mv
