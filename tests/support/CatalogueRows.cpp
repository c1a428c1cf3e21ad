#include "tests/support/CatalogueRows.h"

#include "store/Database.h"

namespace mv::test {

QStringList logTexts(Database& db)
{
    QStringList texts;
    const Rows rows = db.run(QStringLiteral("SELECT ISLEM FROM LOGTBL ORDER BY LOGNO"));
    for (int r = 0; r < rows.count(); ++r)
        texts << rows.text(r, QStringLiteral("ISLEM"));
    return texts;
}

QStringList committedScales(const QString& databasePath)
{
    Database other(databasePath);
    const Rows rows = other.run(QStringLiteral("SELECT ID, TRZIP, TRZADI, DURUM, VERIZAMANI FROM TERAZITBL ORDER BY ID"));
    QStringList out;
    for (int r = 0; r < rows.count(); ++r) {
        QStringList cells;
        for (int c = 0; c < 5; ++c)
            cells << rows.value(r, c).toString();
        out << cells.join(QLatin1Char('|'));
    }
    return out;
}

QStringList committedHotkeys(const QString& databasePath, int scaleId)
{
    Database other(databasePath);
    const Rows rows = other.run(
        QStringLiteral("SELECT TBLNO, TUSNO, PLUKODU FROM HKEYTBL WHERE TRZID=? ORDER BY TBLNO, TUSNO"), {scaleId});
    QStringList out;
    for (int r = 0; r < rows.count(); ++r)
        out << QStringLiteral("%1|%2|%3").arg(rows.value(r, 0).toInt()).arg(rows.value(r, 1).toInt()).arg(rows.value(r, 2).toInt());
    return out;
}

} // namespace mv::test
