#pragma once

#include <QByteArray>
#include <QString>

namespace mv {

// The OLE2 compound file format (version 3, 512-byte sectors) holding one stream under
// the root storage, as an Excel 97-2003 workbook keeps its "Workbook" stream. Streams
// shorter than the mini stream cutoff are padded to it, so the mini stream is never
// needed; FAT sectors beyond the 109 the header lists are chained through DIFAT sectors.
class CompoundFile {
public:
    static constexpr int SectorSize = 512;
    static constexpr int MiniStreamCutoff = 4096;

    // The whole file.
    static QByteArray build(const QString& streamName, const QByteArray& stream);
};

} // namespace mv
