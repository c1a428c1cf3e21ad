#pragma once

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>
#include <QVariantList>

#include <optional>

namespace mv::test {

class TestFolder;

// One golden case of the external data import: a folder under
// tests/data/import-cases holding the files of a program folder before the import and
// the files it must leave behind. tests/data/import-cases/README.md describes the layout.
class ImportCase {
public:
    // The folder that holds the cases, in the source tree.
    static QString casesFolder();
    // The names of the case folders, sorted.
    static QStringList names();

    explicit ImportCase(const QString& name);

    const QString& name() const { return m_name; }
    const QString& path() const { return m_path; }

    // case.ini [Case] Entry: "automatic", or "manual" (the question answered "Evet").
    bool automatic() const;
    // Copies the input files into the program folder: DisVeri*.ini and GenelAyar.Ini
    // into Ini, every other file at its place relative to the case folder.
    void copyInputs(TestFolder& folder) const;

    // PLUTBL.before as rows of twelve values (none when the file is missing).
    QList<QVariantList> productsBefore() const;
    // The lines of PLUTBL.expected.
    QStringList expectedProducts() const;
    // Hata.expected byte for byte; nothing when the file is missing (no Hata.txt may exist).
    std::optional<QByteArray> expectedErrorFile() const;
    // status.expected: the one status text, escapes resolved.
    QString expectedStatus() const;
    // The lines of LOGTBL.expected; none when the file is missing.
    QStringList expectedLog() const;
    // case.ini [Expected] DataRows / FileLines, when given.
    std::optional<int> expectedDataRows() const;
    std::optional<int> expectedFileLines() const;

private:
    QString file(const QString& name) const;
    std::optional<int> expectedCount(const QString& key) const;

    QString m_name;
    QString m_path;
};

// A product row as one line of PLUTBL.expected: the twelve cells joined by TAB,
// decimals canonical, texts escaped, null as "<null>".
QString productLine(const QVariantList& row);
// The values of such a line, converted for their columns (for PLUTBL.before).
QVariantList productValues(const QString& line);

// TAB, CR, LF and the backslash written as \t, \r, \n and \\, and back.
QString escapeText(const QString& text);
QString unescapeText(const QString& text);

} // namespace mv::test
