#include "workbook/XlsWorkbook.h"

#include "settings/SystemErrorText.h"
#include "workbook/BiffRecords.h"
#include "workbook/CompoundFile.h"
#include "workbook/SharedStrings.h"
#include "workbook/WorkbookError.h"

#include <QDate>
#include <QSaveFile>
#include <QTime>
#include <QtEndian>

#include <cmath>

namespace mv {

namespace {

constexpr int DataRowsPerSheet = XlsWorkbook::MaxRowsPerSheet - 1; // under the header row
constexpr quint16 CellXf = 15;                                     // texts, numbers, logical cells
constexpr quint16 DateXf = 16;                                     // dates: built-in format 14
constexpr quint16 TimeXf = 17;                                     // times of day: built-in format 21

void bof(BiffRecords& r, quint16 kind)
{
    r.begin(0x0809);
    r.add16(0x0600); // BIFF8
    r.add16(kind);   // 0x0005 workbook globals, 0x0010 worksheet
    r.add16(0x0DBB);
    r.add16(0x07CC);
    r.add32(0x00000000);
    r.add32(0x00000006);
    r.end();
}

void eof(BiffRecords& r)
{
    r.begin(0x000A);
    r.end();
}

void font(BiffRecords& r, bool bold)
{
    r.begin(0x0031);
    r.add16(200);    // 10 points
    r.add16(0);      // no italic, strike-out ...
    r.add16(0x7FFF); // automatic colour
    r.add16(bold ? 700 : 400);
    r.add16(0);
    r.add8(0);
    r.add8(0);
    r.add8(162); // Turkish character set
    r.add8(0);
    const QString name = QStringLiteral("Arial");
    r.add8(quint8(name.size()));
    r.addUtf16(name);
    r.end();
}

void xf(BiffRecords& r, quint16 fontIndex, bool style, quint16 numberFormat = 0)
{
    r.begin(0x00E0);
    r.add16(fontIndex);
    r.add16(numberFormat);            // 0: "General"
    r.add16(style ? 0xFFF5 : 0x0001); // locked; a style format has no parent
    r.add8(0x20);                     // aligned to the bottom
    r.add8(0);
    r.add8(0);
    r.add8(style ? 0xF4 : 0x00);
    r.add32(0);
    r.add32(0);
    r.add16(0x20C0); // pattern colours: automatic
    r.end();
}

QString sheetTitle(const QString& base, int index)
{
    QString name = base.isEmpty() ? QStringLiteral("Sayfa") : base;
    // Characters a sheet name cannot hold.
    for (const QChar bad : {u':', u'\\', u'/', u'?', u'*', u'[', u']'})
        name.replace(bad, QLatin1Char(' '));
    const QString suffix = index == 0 ? QString() : QStringLiteral(" (%1)").arg(index + 1);
    return name.left(31 - suffix.size()) + suffix;
}

// How wide a column must be for its texts, in widths of the digit "0" of the sheet's
// font, as Excel measures column widths.
class ColumnWidths {
public:
    explicit ColumnWidths(int columns) : m_chars(columns, 0.0) {}

    void fit(int column, double chars) { m_chars[column] = qMax(m_chars[column], chars); }
    // COLINFO records: one per column, wide enough for its widest text, never narrower
    // than Excel's default nor wider than a screen.
    void write(BiffRecords& r) const
    {
        for (int c = 0; c < m_chars.size(); ++c) {
            const double chars = qBound(DefaultWidth, m_chars[c] + Padding, XlsWorkbook::MaxColumnWidth);
            r.begin(0x007D); // COLINFO
            r.add16(quint16(c));
            r.add16(quint16(c));
            r.add16(quint16(std::lround(chars * 256)));
            r.add16(CellXf);
            r.add16(0x0002); // width set, not Excel's default
            r.add16(0);
            r.end();
        }
    }

private:
    static constexpr double DefaultWidth = 8.43;
    static constexpr double Padding = 1.5;
    QList<double> m_chars;
};

// The width of a text in widths of "0": capitals are broader than digits.
double textWidth(const QString& text)
{
    double w = 0;
    for (const QChar c : text)
        w += c.isUpper() ? 1.25 : c.isSpace() ? 0.6 : 1.0;
    return w;
}

// The width of a cell as Excel shows it, in widths of "0".
double shownWidth(const QVariant& value)
{
    switch (value.typeId()) {
    case QMetaType::Bool: return 6;   // "YANLIŞ"
    case QMetaType::QDate: return 10; // dd.mm.yyyy
    case QMetaType::QTime: return 8;  // h:mm:ss
    case QMetaType::Double:
    case QMetaType::Float:
        // "General" shows up to 11 characters of a number.
        return double(qMin<qsizetype>(11, QString::number(value.toDouble(), 'g', 15).size()));
    default: return textWidth(value.toString());
    }
}

// Writes one cell; returns false for a cell that stays empty.
bool cell(BiffRecords& r, SharedStrings& strings, quint16 row, quint16 column, const QVariant& value)
{
    if (!value.isValid() || value.isNull())
        return false;
    switch (value.typeId()) {
    case QMetaType::Bool:
        r.begin(0x0205); // BOOLERR
        r.add16(row);
        r.add16(column);
        r.add16(CellXf);
        r.add8(value.toBool() ? 1 : 0);
        r.add8(0);
        r.end();
        return true;
    case QMetaType::QDate:
    case QMetaType::QTime: {
        // Excel keeps both as numbers: days since 30 December 1899, and the part of a day.
        const bool isDate = value.typeId() == QMetaType::QDate;
        if (isDate ? !value.toDate().isValid() : !value.toTime().isValid())
            return false;
        const double serial = isDate ? double(QDate(1899, 12, 30).daysTo(value.toDate()))
                                     : value.toTime().msecsSinceStartOfDay() / 86400000.0;
        r.begin(0x0203); // NUMBER
        r.add16(row);
        r.add16(column);
        r.add16(isDate ? DateXf : TimeXf);
        r.addDouble(serial);
        r.end();
        return true;
    }
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::Double:
    case QMetaType::Float:
    case QMetaType::Short:
    case QMetaType::UShort:
        r.begin(0x0203); // NUMBER
        r.add16(row);
        r.add16(column);
        r.add16(CellXf);
        r.addDouble(value.toDouble());
        r.end();
        return true;
    default: {
        const QString text = XlsWorkbook::cellText(value.toString());
        if (text.isEmpty())
            return false;
        r.begin(0x00FD); // LABELSST
        r.add16(row);
        r.add16(column);
        r.add16(CellXf);
        r.add32(strings.use(text));
        r.end();
        return true;
    }
    }
}

// The records of one sheet: header row and data rows [first, first + count).
void sheet(BiffRecords& out, SharedStrings& strings, const QStringList& header, int first, int count,
           const XlsWorkbook::RowSource& rows)
{
    const int columns = int(header.size());
    ColumnWidths widths(columns);
    BiffRecords cells;
    for (int c = 0; c < columns; ++c) {
        cell(cells, strings, 0, quint16(c), header.at(c));
        widths.fit(c, textWidth(header.at(c)) * 1.1); // the header is bold
    }
    for (int i = 0; i < count; ++i) {
        const QVariantList values = rows(first + i);
        for (int c = 0; c < columns && c < values.size(); ++c) {
            const QVariant& v = values.at(c);
            if (cell(cells, strings, quint16(i + 1), quint16(c), v))
                widths.fit(c,
                           shownWidth(v.typeId() == QMetaType::QString ? QVariant(XlsWorkbook::cellText(v.toString()))
                                                                       : v));
        }
    }

    bof(out, 0x0010);
    widths.write(out);
    out.begin(0x0200); // DIMENSIONS
    out.add32(0);
    out.add32(quint32(count + 1));
    out.add16(0);
    out.add16(quint16(columns));
    out.add16(0);
    out.end();
    out.bytes += cells.bytes;
    out.begin(0x023E); // WINDOW2
    out.add16(quint16(0x00B6 | (first == 0 ? 0x0600 : 0)));
    out.add16(0);
    out.add16(0);
    out.add32(0x40);
    out.add16(0);
    out.add16(0);
    out.add32(0);
    out.end();
    eof(out);
}

} // namespace

int XlsWorkbook::sheetCount(int rowCount)
{
    return rowCount <= 0 ? 1 : (rowCount + DataRowsPerSheet - 1) / DataRowsPerSheet;
}

QString XlsWorkbook::cellText(const QString& text)
{
    if (text.size() <= MaxTextLength)
        return text;
    // A character made of two UTF-16 units is kept whole or left out.
    const bool splitsPair = text.at(MaxTextLength - 1).isHighSurrogate();
    return text.left(MaxTextLength - (splitsPair ? 1 : 0));
}

QByteArray XlsWorkbook::workbookStream(const QString& sheetName, const QStringList& header, int rowCount,
                                       const RowSource& rows)
{
    const QStringList captions = header.mid(0, MaxColumns);
    const int sheets = sheetCount(rowCount);

    // The sheets first: their texts fill the shared string table of the globals.
    SharedStrings strings;
    BiffRecords body;
    QList<qsizetype> sheetStart;
    for (int s = 0; s < sheets; ++s) {
        sheetStart << body.bytes.size();
        const int first = s * DataRowsPerSheet;
        sheet(body, strings, captions, first, qMax(0, qMin(DataRowsPerSheet, rowCount - first)), rows);
    }

    BiffRecords globals;
    bof(globals, 0x0005);
    globals.begin(0x0042); // CODEPAGE: UTF-16
    globals.add16(1200);
    globals.end();
    globals.begin(0x003D); // WINDOW1
    globals.add16(0);
    globals.add16(0);
    globals.add16(0x4000);
    globals.add16(0x2000);
    globals.add16(0x0038);
    globals.add16(0);
    globals.add16(0);
    globals.add16(1);
    globals.add16(0x0258);
    globals.end();
    // Fonts 0-3 and 5 (index 4 does not exist in BIFF8).
    for (int i = 0; i < 4; ++i)
        font(globals, false);
    font(globals, true);
    for (int i = 0; i < 15; ++i)
        xf(globals, 0, true);
    xf(globals, 0, false);     // 15: every cell but dates and times
    xf(globals, 0, false, 14); // 16: dates, shown in the reader's short date form
    xf(globals, 0, false, 21); // 17: times of day, h:mm:ss
    globals.begin(0x0293);     // STYLE "Normal"
    globals.add16(0x8000);
    globals.add8(0);
    globals.add8(0xFF);
    globals.end();

    // BOUNDSHEET records carry the offset of their sheet's BOF; they are patched in once
    // the size of the globals is known.
    QList<qsizetype> offsetAt;
    for (int s = 0; s < sheets; ++s) {
        const QString title = sheetTitle(sheetName, s);
        globals.begin(0x0085);
        offsetAt << globals.bytes.size();
        globals.add32(0);
        globals.add16(0); // visible worksheet
        globals.add8(quint8(title.size()));
        globals.addUtf16(title);
        globals.end();
    }
    strings.write(globals);
    eof(globals);

    const qsizetype globalsSize = globals.bytes.size();
    for (int s = 0; s < sheets; ++s)
        qToLittleEndian(quint32(globalsSize + sheetStart[s]), globals.bytes.data() + offsetAt[s]);
    return globals.bytes + body.bytes;
}

void XlsWorkbook::write(const QString& path, const QString& sheetName, const QStringList& header, int rowCount,
                        const RowSource& rows)
{
    const QByteArray file =
        CompoundFile::build(QStringLiteral("Workbook"), workbookStream(sheetName, header, rowCount, rows));
    QSaveFile out(path);
    out.setDirectWriteFallback(false);
    if (!out.open(QIODevice::WriteOnly))
        throw WorkbookError(QStringLiteral("%1 dosyası yazılamadı: %2").arg(path, SystemErrorText::of(out)));
    if (out.write(file) != file.size() || !out.commit())
        throw WorkbookError(QStringLiteral("%1 dosyası yazılamadı: %2").arg(path, SystemErrorText::of(out)));
}

} // namespace mv
