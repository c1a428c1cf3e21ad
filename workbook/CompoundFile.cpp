/*
 * Lays out a version-3 compound file: a 512-byte header, then sectors in a fixed order. The stream
 * comes first from sector 0, then one directory sector, the FAT sectors, and any DIFAT sectors.
 * build() first sizes the FAT and DIFAT. It then fills the header, copies the stream and writes
 * four directory entries: root, the stream and two empty ones. Last it writes the FAT chains and,
 * past 109 FAT sectors, the DIFAT chain. put16/put32 write little-endian values into that one
 * buffer.
 */
#include "workbook/CompoundFile.h"

#include <QtEndian>

#include <cstring>

namespace mv {

namespace {

constexpr quint32 FreeSect = 0xFFFFFFFF;
constexpr quint32 EndOfChain = 0xFFFFFFFE;
constexpr quint32 FatSect = 0xFFFFFFFD;
constexpr quint32 DifSect = 0xFFFFFFFC;
constexpr quint32 NoStream = 0xFFFFFFFF;
// A 512-byte sector holds 128 four-byte sector numbers.
constexpr int IdsPerSector = CompoundFile::SectorSize / 4;
constexpr int HeaderDifat = 109;

void put16(char* at, quint16 v)
{
    qToLittleEndian(v, at);
}
void put32(char* at, quint32 v)
{
    qToLittleEndian(v, at);
}

void directoryEntry(char* e, const QString& name, quint8 type, quint32 child, quint32 start, quint32 size)
{
    // Each entry is 128 bytes, zeroed so the unset fields (class id, times, unused bytes) are 0.
    std::memset(e, 0, 128);
    // The 64-byte name field holds 32 UTF-16 units, the last being the terminating zero the memset
    // left.
    const QString n = name.left(31);
    for (int i = 0; i < n.size(); ++i)
        put16(e + 2 * i, n.at(i).unicode());
    // Length in bytes with the terminator: "Workbook" gives (8 + 1) * 2 = 18; unused entries get
    // 0.
    put16(e + 64, quint16(n.isEmpty() ? 0 : (n.size() + 1) * 2));
    e[66] = char(type);
    e[67] = type == 0 ? 0 : 1; // black
    put32(e + 68, NoStream);
    put32(e + 72, NoStream);
    // For the root, child 1 is the stream's entry at index 1.
    put32(e + 76, child);
    put32(e + 116, start);
    put32(e + 120, size);
}

} // namespace

QByteArray CompoundFile::build(const QString& streamName, const QByteArray& stream)
{
    // A 1000-byte stream is recorded as 4096 bytes and takes 8 sectors; the bytes past its end
    // stay zero.
    const qsizetype streamSize = qMax<qsizetype>(stream.size(), MiniStreamCutoff);
    const qint64 streamSectors = (streamSize + SectorSize - 1) / SectorSize;

    // FAT and DIFAT sectors count themselves: grow them until they cover every sector.
    qint64 fat = 1;
    qint64 difat = 0;
    for (;;) {
        // Past the 109 header slots, each DIFAT sector lists 127 FAT sectors, so this is ceil((fat
        // - 109) / 127).
        difat = fat > HeaderDifat ? (fat - HeaderDifat + IdsPerSector - 2) / (IdsPerSector - 1) : 0;
        const qint64 sectors = streamSectors + 1 + fat + difat;
        // For a 20000-sector stream: fat 1 needs 157; fat 157 with 1 DIFAT needs 158; fat 158
        // needs 158, so the loop stops.
        const qint64 needed = (sectors + IdsPerSector - 1) / IdsPerSector;
        if (needed <= fat)
            break;
        fat = needed;
    }
    const quint32 dirSector = quint32(streamSectors);
    const quint32 firstFat = dirSector + 1;
    const quint32 firstDifat = firstFat + quint32(fat);
    const qint64 totalSectors = streamSectors + 1 + fat + difat;

    // The extra sector is the header, which is not numbered; the rest of the buffer stays zero.
    QByteArray file(SectorSize * (1 + totalSectors), '\0');
    char* header = file.data();
    static const unsigned char signature[8] = {0xD0, 0xCF, 0x11, 0xE0, 0xA1, 0xB1, 0x1A, 0xE1};
    std::memcpy(header, signature, 8);
    put16(header + 24, 0x003E); // minor version
    put16(header + 26, 0x0003); // major version 3
    put16(header + 28, 0xFFFE); // little-endian
    put16(header + 30, 9);      // 512-byte sectors
    put16(header + 32, 6);      // 64-byte mini sectors
    put32(header + 44, quint32(fat));
    put32(header + 48, dirSector);
    put32(header + 56, MiniStreamCutoff);
    put32(header + 60, EndOfChain); // no mini FAT
    put32(header + 64, 0);
    put32(header + 68, difat > 0 ? firstDifat : EndOfChain);
    put32(header + 72, quint32(difat));
    // The header lists the first 109 FAT sectors; unused slots are free.
    for (int i = 0; i < HeaderDifat; ++i)
        put32(header + 76 + 4 * i, i < fat ? firstFat + quint32(i) : FreeSect);

    char* sectors = file.data() + SectorSize;
    std::memcpy(sectors, stream.constData(), size_t(stream.size()));

    char* dir = sectors + qint64(dirSector) * SectorSize;
    directoryEntry(dir, QStringLiteral("Root Entry"), 5, 1, EndOfChain, 0);
    directoryEntry(dir + 128, streamName, 2, NoStream, 0, quint32(streamSize));
    directoryEntry(dir + 256, QString(), 0, NoStream, 0, 0);
    directoryEntry(dir + 384, QString(), 0, NoStream, 0, 0);

    // The FAT: the stream's chain, the directory, the FAT and DIFAT sectors, free rest.
    char* fatBytes = sectors + qint64(firstFat) * SectorSize;
    const qint64 fatEntries = fat * IdsPerSector;
    for (qint64 s = 0; s < fatEntries; ++s) {
        quint32 v = FreeSect;
        if (s < streamSectors)
            v = s + 1 < streamSectors ? quint32(s + 1) : EndOfChain;
        else if (s == dirSector)
            v = EndOfChain;
        else if (s >= firstFat && s < firstDifat)
            v = FatSect;
        else if (s >= firstDifat && s < totalSectors)
            v = DifSect;
        put32(fatBytes + 4 * s, v);
    }

    // DIFAT sectors: 127 FAT sector numbers each, then the next DIFAT sector.
    for (qint64 d = 0; d < difat; ++d) {
        char* at = sectors + (qint64(firstDifat) + d) * SectorSize;
        for (int i = 0; i < IdsPerSector - 1; ++i) {
            // DIFAT sector d lists FAT sectors 109 + 127d onward; its last slot links to the next
            // DIFAT sector or ends the chain.
            const qint64 f = HeaderDifat + d * (IdsPerSector - 1) + i;
            put32(at + 4 * i, f < fat ? firstFat + quint32(f) : FreeSect);
        }
        put32(at + 4 * (IdsPerSector - 1), d + 1 < difat ? firstDifat + quint32(d + 1) : EndOfChain);
    }
    return file;
}

} // namespace mv
