#pragma once

#include <QHash>
#include <QString>
#include <QStringList>

namespace mv {

class BiffRecords;

// The shared string table of a workbook (SST): every text cell names its text by an
// index into it (LABELSST), which is how BIFF8 keeps texts of up to 32 767 characters.
// A text longer than a record goes on in CONTINUE records; EXTSST, the index Excel
// reads to find strings quickly, follows.
class SharedStrings {
public:
    // The index of `text`, added when new; counts one more cell using it.
    quint32 use(const QString& text);
    int size() const { return int(m_strings.size()); }

    // SST, its CONTINUE records and EXTSST at the end of `out`. `out` must begin the
    // Workbook stream: EXTSST holds stream positions.
    void write(BiffRecords& out) const;

private:
    QHash<QString, quint32> m_index;
    QStringList m_strings;
    quint32 m_uses = 0;
};

} // namespace mv
