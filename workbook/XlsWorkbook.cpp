#include "workbook/XlsWorkbook.h"
#include "settings/SystemErrorText.h"

#include "workbook/CompoundFile.h"
#include "workbook/WorkbookError.h"

#include <QDate>
#include <QSaveFile>
#include <QTime>
#include <QtEndian>

#include <cstring>

namespace mv {

namespace {

constexpr int DataRowsPerSheet = XlsWorkbook::MaxRowsPerSheet - 1; // under the header row
constexpr quint16 CellXf = 15;                                     // texts, numbers, logical cells
constexpr quint16 DateXf = 16;                                     // dates: built-in format 14
constexpr quint16 TimeXf = 17;                                     // times of day: built-in format 21

// BIFF8 records appended to a byte array.
class Records {
public:
    QByteArray bytes;

    void begin(quint16 type)
    {
        m_start = bytes.size();
        add16(type);
        add16(0); // length, set by end()
    }
    void end()
    {
        const auto length = quint16(bytes.size() - m_start - 4);
        qToLittleEndian(length, bytes.data() + m_start + 2);
    }
    void add8(quint8 v) { bytes.append(char(v)); }
    void add16(quint16 v)
    {
        char b[2];
        qToLittleEndian(v, b);
        bytes.append(b, 2);
    }
    void add32(quint32 v)
    {
        char b[4];
        qToLittleEndian(v, b);
        bytes.append(b, 4);
    }
    void addDouble(double v)
    {
        char b[8];
        std::memcpy(b, &v, 8); // IEEE 754, little-endian on every platform we build for
        bytes.append(b, 8);
    }
    void addRaw(std::initializer_list<quint8> v)
    {
        for (const quint8 b : v)
            add8(b);
    }
    // Characters as UTF-16 ("uncompressed"), after the flag byte.
    void addUtf16(const QString& text)
    {
        add8(0x01);
        for (const QChar c : text)
            add16(c.unicode());
    }

private:
    qsizetype m_start = 0;
};

void bof(Records& r, quint16 kind)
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

void eof(Records& r)
{
    r.begin(0x000A);
    r.end();
}

void font(Records& r, bool bold)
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

void xf(Records& r, quint16 fontIndex, bool style, quint16 numberFormat = 0)
{
    r.begin(0x00E0);
    r.add16(fontIndex);
    r.add16(numberFormat);              // 0: "General"
    r.add16(style ? 0xFFF5 : 0x0001);   // locked; a style format has no parent
    r.add8(0x20);                       // aligned to the bottom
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

void cell(Records& r, quint16 row, quint16 column, const QVariant& value)
{
    if (!value.isValid() || value.isNull())
        return;
    switch (value.typeId()) {
    case QMetaType::Bool:
        r.begin(0x0205); // BOOLERR
        r.add16(row);
        r.add16(column);
        r.add16(CellXf);
        r.add8(value.toBool() ? 1 : 0);
        r.add8(0);
        r.end();
        return;
    case QMetaType::QDate:
    case QMetaType::QTime: {
        // Excel keeps both as numbers: days since 30 December 1899, and the part of a day.
        const bool isDate = value.typeId() == QMetaType::QDate;
        const double serial = isDate ? double(QDate(1899, 12, 30).daysTo(value.toDate()))
                                     : value.toTime().msecsSinceStartOfDay() / 86400000.0;
        if (isDate && !value.toDate().isValid())
            return;
        if (!isDate && !value.toTime().isValid())
            return;
        r.begin(0x0203); // NUMBER
        r.add16(row);
        r.add16(column);
        r.add16(isDate ? DateXf : TimeXf);
        r.addDouble(serial);
        r.end();
        return;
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
        return;
    default: {
        const QString text = value.toString().left(XlsWorkbook::MaxTextLength);
        if (text.isEmpty())
            return;
        r.begin(0x0204); // LABEL
        r.add16(row);
        r.add16(column);
        r.add16(CellXf);
        r.add16(quint16(text.size()));
        r.addUtf16(text);
        r.end();
        return;
    }
    }
}

} // namespace

int XlsWorkbook::sheetCount(int rowCount)
{
    return rowCount <= 0 ? 1 : (rowCount + DataRowsPerSheet - 1) / DataRowsPerSheet;
}

QByteArray XlsWorkbook::workbookStream(const QString& sheetName, const QStringList& header, int rowCount,
                                       const RowSource& rows)
{
    const int columns = int(qMin<qsizetype>(header.size(), MaxColumns));
    const int sheets = sheetCount(rowCount);

    Records globals;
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
    xf(globals, 0, false); // 15: every cell but dates and times
    xf(globals, 0, false, 14); // 16: dates, shown in the reader's short date form
    xf(globals, 0, false, 21); // 17: times of day, h:mm:ss
    globals.begin(0x0293); // STYLE "Normal"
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
    eof(globals);

    Records body;
    const qsizetype globalsSize = globals.bytes.size();
    for (int s = 0; s < sheets; ++s) {
        qToLittleEndian(quint32(globalsSize + body.bytes.size()), globals.bytes.data() + offsetAt[s]);
        const int first = s * DataRowsPerSheet;
        const int count = qMax(0, qMin(DataRowsPerSheet, rowCount - first));
        bof(body, 0x0010);
        body.begin(0x0200); // DIMENSIONS
        body.add32(0);
        body.add32(quint32(count + 1));
        body.add16(0);
        body.add16(quint16(columns));
        body.add16(0);
        body.end();
        body.begin(0x023E); // WINDOW2
        body.add16(quint16(0x00B6 | (s == 0 ? 0x0600 : 0)));
        body.add16(0);
        body.add16(0);
        body.add32(0x40);
        body.add16(0);
        body.add16(0);
        body.add32(0);
        body.end();
        for (int c = 0; c < columns; ++c)
            cell(body, 0, quint16(c), header.at(c));
        for (int i = 0; i < count; ++i) {
            const QVariantList values = rows(first + i);
            for (int c = 0; c < columns && c < values.size(); ++c)
                cell(body, quint16(i + 1), quint16(c), values.at(c));
        }
        eof(body);
    }
    return globals.bytes + body.bytes;
}

void XlsWorkbook::write(const QString& path, const QString& sheetName, const QStringList& header, int rowCount,
                        const RowSource& rows)
{
    const QByteArray file = CompoundFile::build(QStringLiteral("Workbook"),
                                                workbookStream(sheetName, header, rowCount, rows));
    QSaveFile out(path);
    out.setDirectWriteFallback(false);
    if (!out.open(QIODevice::WriteOnly))
        throw WorkbookError(QStringLiteral("%1 dosyası yazılamadı: %2").arg(path, SystemErrorText::of(out)));
    if (out.write(file) != file.size() || !out.commit())
        throw WorkbookError(QStringLiteral("%1 dosyası yazılamadı: %2").arg(path, SystemErrorText::of(out)));
}

} // namespace mv
