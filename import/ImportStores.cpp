/*
 * Holds the raw and error lines of a run and treats the staging table as a window over the raw
 * lines: setStaging stores a shared copy of the layout, and each read cuts its row again from its
 * line.
 */
#include "import/ImportStores.h"

#include "import/ImportLayout.h"
#include "import/LineCutter.h"

namespace mv {

ImportStores::ImportStores()
{
    clear();
}

const StagingRow& ImportStores::headerRow()
{
    static const StagingRow header{
        QStringLiteral("Sıra"), QStringLiteral("PLU"),     QStringLiteral("Barkodu"), QStringLiteral("Dept"),
        QStringLiteral("Adı"),  QStringLiteral("Fiyat"),   QStringLiteral("BarTip"),  QStringLiteral("UrTip"),
        QStringLiteral("Dara"), QStringLiteral("RafÖmrü"), QStringLiteral("Mesaj1"),  QStringLiteral("EtiketNo"),
    };
    return header;
}

StagingRow ImportStores::stagingRow(int row) const
{
    if (row == 0)
        return headerRow();
    Q_ASSERT(row > 0 && row <= m_rowCount);
    const qsizetype line = m_firstLine + row - 1;
    return LineCutter(*m_layout).cut(rawLines.text(line), rawLines.fileLine(line));
}

int ImportStores::fileLineOf(int row) const
{
    // Out-of-range rows, including header row 0, give 0 instead of asserting as stagingRow does.
    if (row < 1 || row > m_rowCount)
        return 0;
    return rawLines.fileLine(m_firstLine + row - 1);
}

void ImportStores::setStaging(const ImportLayout& layout, qsizetype first, int count)
{
    // A copy is kept, so the layout passed in need not outlive this store.
    m_layout = std::make_shared<const ImportLayout>(layout);
    m_firstLine = first;
    m_rowCount = count;
}

void ImportStores::clear()
{
    rawLines.clear();
    errorLines.clear();
    m_layout.reset();
    m_firstLine = 0;
    m_rowCount = 0;
}

} // namespace mv
