/*
 * Holds a Firebird XSQLDA together with the buffers its entries point into. For parameters,
 * keepDeclared() records the described types and lengths. bind() then turns each QVariant into a
 * Bound, fits texts to those lengths, packs all values into m_data at 8-byte-aligned offsets and
 * points each XSQLVAR's sqldata and sqlind into m_data and m_null. For columns, allocateColumns()
 * sizes m_data from the described lengths and value() decodes each slot back into a typed
 * QVariant. Those pointers stay valid only until the next bind() or allocateColumns() reassigns
 * the vectors; reserve() replaces the whole area.
 */
#include "store/SqlArea.h"

#include "store/DbError.h"
#include "values/Cp1254.h"
#include "values/Decimal4.h"

#include <QDate>
#include <QDateTime>
#include <QTime>

#include <climits>
#include <cstdlib>
#include <cstring>

namespace mv {

namespace {

// The area starts with room for this many values; grow() enlarges it when a describe reports more.
constexpr int kInitialVars = 16;
// Character sets by the engine's numbers.
constexpr short kWin1254 = 55;
constexpr short kUnicodeFss = 3;
constexpr short kUtf8 = 4;
// Day 0 of the engine's dates (17 November 1858) as a Julian day.
constexpr qint64 kDateBase = 2400001;
// The engine counts time in ten-thousandths of a second, so this is 10: 12:00:00.500 is 43 200 500
// ms, stored as 432 005 000.
constexpr qint64 kTimeUnitsPerMs = ISC_TIME_SECONDS_PRECISION / 1000;

// Rounds up to a multiple of 8 (5 gives 8, 8 gives 8, 9 gives 16), so that every slot starts on an
// 8-byte boundary within m_data.
qsizetype aligned(qsizetype n)
{
    return (n + 7) & ~qsizetype(7);
}

// A text in the connection's character set. A character the code page cannot hold is
// refused here rather than stored as something else; writers that may replace it (the
// operation log) convert their text first.
QByteArray encoded(const QString& text)
{
    // The text must survive a round trip through the code page; a character outside it comes back
    // changed, and a DbError is raised.
    QByteArray bytes = toCp1254(text);
    if (fromCp1254(bytes) != text) {
        // The inner error carries the engine's own code and words, so callers see it as if the
        // engine had refused the value.
        const DbError engine({isc_transliteration_failed},
                             QStringLiteral("Cannot transliterate character between character sets"));
        throw DbError(QStringLiteral("\"%1\" Windows-1254 karakter kümesinde olmayan bir karakter içeriyor; kayıt "
                                     "yapılamadı. (%2)")
                          .arg(text, engine.engineText()),
                      engine);
    }
    return bytes;
}

// The most bytes the length field of a value (16 bits, signed) can tell.
constexpr qsizetype kLongestValue = SHRT_MAX;

// A text for parameter `i` (from 1), fitted to what the parameter was declared as: a
// text type takes at most its declared length, any other at most what the length field
// tells. Blanks beyond it are dropped as the engine drops them; anything else beyond it
// is refused as the engine refuses it.
void fitText(QByteArray& bytes, short declaredType, short declaredLength, int i)
{
    const bool text = declaredType == SQL_TEXT || declaredType == SQL_VARYING;
    // A non-text parameter is limited to 32 767 bytes. For a VARCHAR(10) parameter, "ABC" followed
    // by 9 blanks (12 bytes) is cut to 10 bytes; "ABCDEFGHIJK" (11 bytes) raises an error with
    // expected 10, actual 11.
    const qsizetype longest = text ? qsizetype(declaredLength) : kLongestValue;
    if (bytes.size() <= longest)
        return;
    const qsizetype used = bytes.size();
    bool blanksOnly = true;
    // The scan stops at the first byte that is not a blank.
    for (qsizetype k = longest; k < used && blanksOnly; ++k)
        blanksOnly = bytes.at(k) == ' ';
    if (blanksOnly) {
        bytes.truncate(longest);
        return;
    }
    const DbError engine({isc_arith_except, isc_string_truncation, isc_trunc_limits},
                         QStringLiteral("arithmetic exception, numeric overflow, or string truncation\n"
                                        "string right truncation\n"
                                        "expected length %1, actual %2")
                             .arg(longest)
                             .arg(used));
    throw DbError(QStringLiteral("Değer alana sığmıyor: %1. değer %2 karakter, alanı en çok %3 karakter alıyor; "
                                 "kayıt yapılamadı. (%4)")
                      .arg(i)
                      .arg(used)
                      .arg(longest)
                      .arg(engine.engineText()),
                  engine);
}

ISC_DATE engineDate(const QDate& d)
{
    // 17 November 1858 gives 0 and 18 November 1858 gives 1.
    return ISC_DATE(d.toJulianDay() - kDateBase);
}

ISC_TIME engineTime(const QTime& t)
{
    return ISC_TIME(t.msecsSinceStartOfDay() * kTimeUnitsPerMs);
}

QDate qtDate(ISC_DATE d)
{
    return QDate::fromJulianDay(qint64(d) + kDateBase);
}

QTime qtTime(ISC_TIME t)
{
    // Units below a millisecond are dropped: 432 005 009 gives 43 200 500 ms.
    return QTime::fromMSecsSinceStartOfDay(int(t / kTimeUnitsPerMs));
}

// Gives 10 to the power n by repeated multiplying; n of 0 or less gives 1.
qint64 powerOfTen(int n)
{
    qint64 p = 1;
    while (n-- > 0)
        p *= 10;
    return p;
}

// A whole number read with the column's scale: NUMERIC with up to four decimals is a
// Decimal4, exactly.
QVariant scaled(qint64 raw, short scale)
{
    // A negative scale is the number of decimals. Scale -2 with raw 12345 (123.45) becomes 1 234
    // 500 ten-thousandths. Scale 0 gives a qlonglong, and below -4 the value becomes a double.
    if (scale == 0)
        return QVariant(raw);
    if (scale >= -4)
        return QVariant::fromValue(Decimal4::fromUnits(raw * powerOfTen(4 + scale)));
    return QVariant(double(raw) / double(powerOfTen(-scale)));
}

// A NULL keeps its column's type, so callers can tell an empty number from an empty text; any type
// not listed gives a QString null.
QVariant typedNull(short type)
{
    switch (type) {
    case SQL_SHORT:
    case SQL_LONG: return QVariant(QMetaType::fromType<int>());
    case SQL_INT64: return QVariant(QMetaType::fromType<qlonglong>());
    case SQL_FLOAT:
    case SQL_DOUBLE:
    case SQL_D_FLOAT: return QVariant(QMetaType::fromType<double>());
    case SQL_TYPE_DATE: return QVariant(QMetaType::fromType<QDate>());
    case SQL_TYPE_TIME: return QVariant(QMetaType::fromType<QTime>());
    case SQL_TIMESTAMP: return QVariant(QMetaType::fromType<QDateTime>());
    default: return QVariant(QMetaType::fromType<QString>());
    }
}

QString decoded(const char* data, int length, short charset)
{
    const QByteArray bytes = QByteArray::fromRawData(data, length);
    // The low byte of a text column's subtype is its character set. UTF8 and UNICODE_FSS are read
    // as UTF-8, any other set as Windows-1254.
    const short set = short(charset & 0xFF);
    if (set == kUtf8 || set == kUnicodeFss)
        return QString::fromUtf8(bytes);
    return fromCp1254(bytes);
}

// One parameter in the engine's form: type, scale, character set and its bytes.
struct Bound {
    // A NULL Bound keeps this default type, and bind() gives it an ISC_LONG-sized length to match.
    short type = SQL_LONG;
    short scale = 0;
    short subtype = 0;
    bool null = false;
    QByteArray bytes;
};

template <typename T> QByteArray raw(T value)
{
    // The value's bytes in machine order, the layout the client reads through sqldata.
    return QByteArray(reinterpret_cast<const char*>(&value), sizeof value);
}

Bound boundForm(const QVariant& v)
{
    Bound b;
    // An invalid QVariant and a null one are both bound as NULL.
    if (!v.isValid() || v.isNull()) {
        b.null = true;
        return b;
    }
    // Decimal4 is tested before the switch, because its type id is not a constant that a case
    // label can name.
    if (v.metaType() == QMetaType::fromType<Decimal4>()) {
        b.type = SQL_INT64;
        b.scale = -4;
        b.bytes = raw<ISC_INT64>(v.value<Decimal4>().units());
        return b;
    }
    switch (v.metaType().id()) {
    case QMetaType::Int:
    case QMetaType::Short:
    case QMetaType::UShort:
    // A bool is bound as 0 or 1.
    case QMetaType::Bool:
        b.type = SQL_LONG;
        b.bytes = raw<ISC_LONG>(ISC_LONG(v.toInt()));
        return b;
    // UInt goes to INT64 because its values above INT32_MAX would not fit SQL_LONG.
    case QMetaType::UInt:
    case QMetaType::Long:
    case QMetaType::LongLong:
    case QMetaType::ULong:
    case QMetaType::ULongLong:
        b.type = SQL_INT64;
        b.bytes = raw<ISC_INT64>(v.toLongLong());
        return b;
    case QMetaType::Float:
    case QMetaType::Double:
        b.type = SQL_DOUBLE;
        b.bytes = raw<double>(v.toDouble());
        return b;
    case QMetaType::QDate:
        b.type = SQL_TYPE_DATE;
        b.bytes = raw<ISC_DATE>(engineDate(v.toDate()));
        return b;
    case QMetaType::QTime:
        b.type = SQL_TYPE_TIME;
        b.bytes = raw<ISC_TIME>(engineTime(v.toTime()));
        return b;
    case QMetaType::QDateTime: {
        const QDateTime t = v.toDateTime();
        b.type = SQL_TIMESTAMP;
        b.bytes = raw<ISC_TIMESTAMP>(ISC_TIMESTAMP{engineDate(t.date()), engineTime(t.time())});
        return b;
    }
    default:
        // Any other type, QString included, is bound as Windows-1254 text through toString().
        b.type = SQL_TEXT;
        b.subtype = kWin1254;
        b.bytes = encoded(v.toString());
        return b;
    }
}

} // namespace

void SqlArea::Free::operator()(XSQLDA* area) const
{
    // The area is allocated with calloc, so it is freed with free.
    std::free(area);
}

SqlArea::SqlArea()
{
    reserve(kInitialVars);
}

SqlArea::~SqlArea() = default;

void SqlArea::reserve(int vars)
{
    // calloc zeroes every entry; the reset frees the old area, so a pointer taken earlier from
    // get() no longer holds.
    auto* area = static_cast<XSQLDA*>(std::calloc(1, XSQLDA_LENGTH(vars)));
    if (!area)
        throw std::bad_alloc();
    area->version = SQLDA_VERSION1;
    area->sqln = short(vars);
    m_area.reset(area);
}

bool SqlArea::grow()
{
    // A describe sets sqld beyond sqln when the area was too small. With 16 entries and 20
    // columns, reserve(20) runs, true is returned, and the caller describes again.
    if (m_area->sqld <= m_area->sqln)
        return false;
    reserve(m_area->sqld);
    return true;
}

char* SqlArea::slot(int i)
{
    // The pointer lasts only until m_data is next reassigned.
    return m_data.data() + m_offsets[size_t(i)];
}

void SqlArea::keepDeclared()
{
    const int n = count();
    m_declared.assign(size_t(n), Declared{});
    for (int i = 0; i < n; ++i) {
        const XSQLVAR& var = m_area->sqlvar[i];
        // Masking bit 0 drops the engine's nullable flag from the type.
        m_declared[size_t(i)] = Declared{short(var.sqltype & ~1), var.sqllen};
    }
}

void SqlArea::bind(const QVariantList& values)
{
    const int n = count();
    if (values.size() != n)
        throw DbError(QStringLiteral("Deyim %1 değer bekliyor, %2 değer verildi.").arg(n).arg(values.size()));
    // The declared lengths are read from the description before the first bind replaces it.
    if (m_declared.size() != size_t(n))
        keepDeclared();
    // Every value is converted and fitted before m_data and m_null are reassigned, so a conversion
    // error leaves those buffers as they were.
    std::vector<Bound> forms;
    forms.reserve(size_t(n));
    m_offsets.assign(size_t(n), 0);
    qsizetype total = 0;
    for (int i = 0; i < n; ++i) {
        forms.push_back(boundForm(values.at(i)));
        Bound& b = forms.back();
        if (!b.null && b.type == SQL_TEXT)
            fitText(b.bytes, m_declared[size_t(i)].type, m_declared[size_t(i)].length, i + 1);
        m_offsets[size_t(i)] = total;
        // Each value takes at least one aligned slot. Sizes 4, 0 (NULL) and 12 give offsets 0, 8
        // and 16, for a total of 32.
        total += aligned(std::max<qsizetype>(forms.back().bytes.size(), 1));
    }
    // At least one byte, so that data() points somewhere even when there are no parameters.
    m_data.assign(size_t(std::max<qsizetype>(total, 1)), 0);
    m_null.assign(size_t(n), 0);
    for (int i = 0; i < n; ++i) {
        const Bound& b = forms[size_t(i)];
        XSQLVAR& var = m_area->sqlvar[i];
        char* data = slot(i);
        std::memcpy(data, b.bytes.constData(), size_t(b.bytes.size()));
        // Setting bit 0 marks every parameter nullable, so the engine reads its indicator.
        var.sqltype = short(b.type | 1);
        var.sqlscale = b.scale;
        var.sqlsubtype = b.subtype;
        var.sqllen = short(b.null ? sizeof(ISC_LONG) : b.bytes.size());
        var.sqldata = data;
        // An indicator of -1 tells the engine the value is NULL.
        m_null[size_t(i)] = b.null ? -1 : 0;
        var.sqlind = &m_null[size_t(i)];
    }
}

void SqlArea::allocateColumns()
{
    const int n = count();
    m_offsets.assign(size_t(n), 0);
    qsizetype total = 0;
    for (int i = 0; i < n; ++i) {
        const XSQLVAR& var = m_area->sqlvar[i];
        // A VARYING value starts with a 2-byte length, so its slot is 2 bytes longer than sqllen;
        // value() reads that length back.
        const int bytes = (var.sqltype & ~1) == SQL_VARYING ? var.sqllen + 2 : var.sqllen;
        m_offsets[size_t(i)] = total;
        total += aligned(std::max(bytes, 1));
    }
    m_data.assign(size_t(std::max<qsizetype>(total, 1)), 0);
    m_null.assign(size_t(n), 0);
    for (int i = 0; i < n; ++i) {
        XSQLVAR& var = m_area->sqlvar[i];
        var.sqldata = slot(i);
        var.sqlind = &m_null[size_t(i)];
    }
}

QString SqlArea::columnName(int i) const
{
    const XSQLVAR& var = m_area->sqlvar[i];
    // The alias is read as Latin-1 and upper-cased, so callers can match names whatever case the
    // query used.
    return QString::fromLatin1(var.aliasname, var.aliasname_length).toUpper();
}

QVariant SqlArea::value(int i) const
{
    const XSQLVAR& var = m_area->sqlvar[i];
    const short type = short(var.sqltype & ~1);
    // The indicator is read only for columns whose nullable bit is set.
    if ((var.sqltype & 1) && *var.sqlind == -1)
        return typedNull(type);
    const char* data = var.sqldata;
    // memcpy reads from the buffer without alignment or aliasing concerns; the sample argument
    // only picks the type.
    const auto read = [data](auto sample) {
        decltype(sample) v;
        std::memcpy(&v, data, sizeof v);
        return v;
    };
    switch (type) {
    // The whole declared length is decoded, so a CHAR column keeps its padding blanks.
    case SQL_TEXT: return decoded(data, var.sqllen, var.sqlsubtype);
    case SQL_VARYING: return decoded(data + 2, read(short()), var.sqlsubtype);
    case SQL_SHORT:
        return var.sqlscale == 0 ? QVariant(int(read(ISC_SHORT()))) : scaled(read(ISC_SHORT()), var.sqlscale);
    case SQL_LONG: return var.sqlscale == 0 ? QVariant(int(read(ISC_LONG()))) : scaled(read(ISC_LONG()), var.sqlscale);
    // INT64 always goes through scaled(), which gives a qlonglong when the scale is 0.
    case SQL_INT64: return scaled(read(ISC_INT64()), var.sqlscale);
    case SQL_FLOAT: return QVariant(double(read(float())));
    case SQL_DOUBLE:
    case SQL_D_FLOAT: return QVariant(read(double()));
    case SQL_TYPE_DATE: return qtDate(read(ISC_DATE()));
    case SQL_TYPE_TIME: return qtTime(read(ISC_TIME()));
    case SQL_TIMESTAMP: {
        const auto t = read(ISC_TIMESTAMP());
        return QDateTime(qtDate(t.timestamp_date), qtTime(t.timestamp_time));
    }
    case SQL_BOOLEAN: return QVariant(read(FB_BOOLEAN()) != 0);
    case SQL_NULL: return QVariant();
    // Any type not handled above, such as SQL_BLOB, raises a DbError naming the column and the
    // type number.
    default: throw DbError(QStringLiteral("%1 sütununun türü (%2) okunamıyor.").arg(columnName(i)).arg(type));
    }
}

} // namespace mv
