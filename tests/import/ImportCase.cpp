/*
 * Reads one golden import case from its folder and turns product rows into tab-separated text
 * lines and back, so a test can compare the database with PLUTBL.expected line by line. An
 * ImportCase reads case.ini anew on each query. copyInputs fills the program folder before the
 * import runs, and productsBefore gives the rows to insert first. The expected* methods load what
 * the run must leave behind. productLine and productValues share kColumns, kNull and kindOf, so a
 * line written by one reads back through the other to the same cells.
 */
#include "tests/import/ImportCase.h"

#include "tests/support/TestFolder.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QSettings>

#include <stdexcept>

namespace mv::test {

namespace {

// Every product line has exactly this many cells; productValues rejects any other count.
constexpr int kColumns = 12;
// Marks a null cell, so a null stays apart from an empty text, which is written as an empty cell.
const QString kNull = QStringLiteral("<null>");

// PLUTBL columns by kind, in table order: PLUADI and DEGISTI are texts, FIYAT and DARA
// decimals, the rest whole numbers.
enum class Kind { Integer, Decimal, Text };
// Columns are zero-based: 3 is the name and 11 the changed mark, 4 the price and 7 the tare.
Kind kindOf(int column)
{
    switch (column) {
    case 3:
    case 11: return Kind::Text;
    case 4:
    case 7: return Kind::Decimal;
    default: return Kind::Integer;
    }
}

bool isMetaFile(const QString& name)
{
    return name == QLatin1String("case.ini") || name.endsWith(QLatin1String(".expected"))
           || name.endsWith(QLatin1String(".before"));
}

// Only files at the top of the case folder move into Ini, matched in any letter case:
// "genelayar.ini" goes to "Ini/genelayar.ini", while "sub/DisVeri.ini" keeps its place.
bool belongsInIni(const QString& relative)
{
    return !relative.contains(QLatin1Char('/'))
           && (relative.compare(QLatin1String("GenelAyar.Ini"), Qt::CaseInsensitive) == 0
               || (relative.startsWith(QLatin1String("DisVeri"), Qt::CaseInsensitive)
                   && relative.endsWith(QLatin1String(".ini"), Qt::CaseInsensitive)));
}

QByteArray readAll(const QString& path)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        throw std::runtime_error("cannot read " + path.toStdString());
    return f.readAll();
}

// The lines of a UTF-8 file; a last line end is no extra line.
QStringList lines(const QString& path)
{
    // Only CR LF pairs are turned into LF, so a lone CR stays inside its line; only one final line
    // end is dropped, so "a\n\n" gives "a" and an empty line.
    QString text = QString::fromUtf8(readAll(path));
    text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    if (text.endsWith(QLatin1Char('\n')))
        text.chop(1);
    // An empty file gives no lines rather than one empty line.
    return text.isEmpty() ? QStringList() : text.split(QLatin1Char('\n'));
}

QString decimalText(double value)
{
    // Rounds to four decimals, then strips trailing zeros and a bare point: 12.5 gives "12.5000"
    // and then "12.5", 1000.0 gives "1000", and 0.0001 stays "0.0001".
    QString t = QString::number(value, 'f', 4);
    while (t.endsWith(QLatin1Char('0')))
        t.chop(1);
    if (t.endsWith(QLatin1Char('.')))
        t.chop(1);
    // A tiny negative value rounds to "-0", which would differ from the "0" of a zero tare.
    return t == QLatin1String("-0") ? QStringLiteral("0") : t;
}

} // namespace

QString ImportCase::casesFolder()
{
    return fixturePath(QStringLiteral("import-cases"));
}

QStringList ImportCase::names()
{
    // Only subfolders, sorted by name; each one becomes one parameterized test.
    return QDir(casesFolder()).entryList(QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name);
}

ImportCase::ImportCase(const QString& name) : m_name(name), m_path(casesFolder() + QLatin1Char('/') + name)
{
}

QString ImportCase::file(const QString& name) const
{
    return m_path + QLatin1Char('/') + name;
}

bool ImportCase::automatic() const
{
    const QString entry = QSettings(file(QStringLiteral("case.ini")), QSettings::IniFormat)
                              .value(QStringLiteral("Case/Entry"))
                              .toString();
    // A missing Entry reads as an empty string and throws as well, so every case must state its
    // entry.
    if (entry != QLatin1String("manual") && entry != QLatin1String("automatic"))
        throw std::runtime_error("case.ini of " + m_name.toStdString() + ": Entry is neither manual nor automatic");
    return entry == QLatin1String("automatic");
}

void ImportCase::copyInputs(TestFolder& folder) const
{
    const QDir root(m_path);
    // Hidden files and subfolders are copied too; relative paths keep their subfolders.
    QDirIterator it(m_path, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString source = it.next();
        const QString relative = root.relativeFilePath(source);
        // case.ini and the .expected and .before files describe the case and are not program
        // files.
        if (isMetaFile(relative))
            continue;
        folder.writeFile(belongsInIni(relative) ? QStringLiteral("Ini/") + relative : relative, readAll(source));
    }
}

QList<QVariantList> ImportCase::productsBefore() const
{
    QList<QVariantList> rows;
    // Without PLUTBL.before the list stays empty and the test inserts nothing.
    if (QFileInfo::exists(file(QStringLiteral("PLUTBL.before"))))
        for (const QString& line : lines(file(QStringLiteral("PLUTBL.before"))))
            rows << productValues(line);
    return rows;
}

QStringList ImportCase::expectedProducts() const
{
    return lines(file(QStringLiteral("PLUTBL.expected")));
}

std::optional<QByteArray> ImportCase::expectedErrorFile() const
{
    if (!QFileInfo::exists(file(QStringLiteral("Hata.expected"))))
        return std::nullopt;
    return readAll(file(QStringLiteral("Hata.expected")));
}

QString ImportCase::expectedStatus() const
{
    const QStringList status = lines(file(QStringLiteral("status.expected")));
    // Exactly one line; escapes let the status text itself hold a CR or LF.
    if (status.size() != 1)
        throw std::runtime_error("status.expected of " + m_name.toStdString() + " must hold one line");
    return unescapeText(status.first());
}

QStringList ImportCase::expectedLog() const
{
    if (!QFileInfo::exists(file(QStringLiteral("LOGTBL.expected"))))
        return {};
    return lines(file(QStringLiteral("LOGTBL.expected")));
}

std::optional<int> ImportCase::expectedCount(const QString& key) const
{
    const QVariant value =
        QSettings(file(QStringLiteral("case.ini")), QSettings::IniFormat).value(QStringLiteral("Expected/") + key);
    // A missing key gives nullopt, and the test then skips that check; a value that is present but
    // is not a whole number throws.
    if (!value.isValid())
        return std::nullopt;
    bool ok = false;
    const int n = value.toString().toInt(&ok);
    if (!ok)
        throw std::runtime_error("case.ini of " + m_name.toStdString() + ": " + key.toStdString() + " is no number");
    return n;
}

std::optional<int> ImportCase::expectedDataRows() const
{
    return expectedCount(QStringLiteral("DataRows"));
}

std::optional<int> ImportCase::expectedFileLines() const
{
    return expectedCount(QStringLiteral("FileLines"));
}

QString productLine(const QVariantList& row)
{
    QStringList cells;
    for (int c = 0; c < kColumns; ++c) {
        // Past the end of a short row value() gives an invalid variant, so the missing cells are
        // written as "<null>".
        const QVariant v = row.value(c);
        // Null is checked first; a text column holding an empty string is escaped to an empty cell
        // instead.
        if (v.isNull())
            cells << kNull;
        else if (kindOf(c) == Kind::Text)
            cells << escapeText(v.toString());
        else if (kindOf(c) == Kind::Decimal)
            cells << decimalText(v.toDouble());
        else
            cells << QString::number(v.toLongLong());
    }
    return cells.join(QLatin1Char('\t'));
}

QVariantList productValues(const QString& line)
{
    const QStringList cells = line.split(QLatin1Char('\t'));
    if (cells.size() != kColumns)
        throw std::runtime_error("a product line needs 12 cells: " + line.toStdString());
    QVariantList values;
    for (int c = 0; c < kColumns; ++c) {
        const QString& cell = cells.at(c);
        const Kind kind = kindOf(c);
        if (cell == kNull) {
            // A null of the column's type, not an invalid variant.
            values << QVariant(kind == Kind::Text      ? QMetaType::fromType<QString>()
                               : kind == Kind::Decimal ? QMetaType::fromType<double>()
                                                       : QMetaType::fromType<int>());
            continue;
        }
        if (kind == Kind::Text) {
            const QString text = unescapeText(cell);
            // unescapeText of an empty cell returns a null QString; the empty literal keeps the
            // cell an empty text, distinct from "<null>".
            values << (text.isNull() ? QStringLiteral("") : text); // empty, not null
            continue;
        }
        bool ok = false;
        // Parsing uses the C locale, so "12,5" fails and throws. Whole numbers go through toInt,
        // so a value outside int range fails, although productLine writes it with toLongLong.
        const QVariant v = kind == Kind::Decimal ? QVariant(cell.toDouble(&ok)) : QVariant(cell.toInt(&ok));
        if (!ok)
            throw std::runtime_error("not a number in column " + std::to_string(c + 1) + ": " + line.toStdString());
        values << v;
    }
    return values;
}

QString escapeText(const QString& text)
{
    QString out;
    for (const QChar c : text) {
        switch (c.unicode()) {
        case '\\': out += QStringLiteral("\\\\"); break;
        case '\t': out += QStringLiteral("\\t"); break;
        case '\r': out += QStringLiteral("\\r"); break;
        case '\n': out += QStringLiteral("\\n"); break;
        default: out += c;
        }
    }
    return out;
}

QString unescapeText(const QString& text)
{
    QString out;
    for (int i = 0; i < text.size(); ++i) {
        const QChar c = text.at(i);
        // A backslash at the very end has nothing to escape and is kept as it is.
        if (c != QLatin1Char('\\') || i + 1 == text.size()) {
            out += c;
            continue;
        }
        const QChar next = text.at(++i);
        switch (next.unicode()) {
        case 't': out += QLatin1Char('\t'); break;
        case 'r': out += QLatin1Char('\r'); break;
        case 'n': out += QLatin1Char('\n'); break;
        // An unknown escape keeps only its character, so "\x" reads back as "x".
        default: out += next; // "\\" and anything else: the character itself
        }
    }
    return out;
}

} // namespace mv::test
