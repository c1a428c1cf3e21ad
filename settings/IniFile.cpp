/*
 * Holds a settings file as a list of raw Windows-1254 lines, each with its own line end, so edits
 * touch only the lines they change and toBytes gives back everything else unchanged. load and
 * fromBytes split the bytes into lines after converting UTF-8 input. Lookups take the first header
 * whose name matches, bound its section at the next header, and match keys on the text before the
 * first "=". setValue edits a line in place, inserts into a section or appends a new section; save
 * writes the result.
 */
#include "settings/IniFile.h"

#include "settings/FileEncoding.h"
#include "settings/SettingsError.h"
#include "settings/SystemErrorText.h"
#include "values/Cp1254.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

namespace mv {

namespace {

const QByteArray kCrLf("\r\n");

// The section name of a header line, or a null text when the line is no header.
QString sectionName(const QByteArray& line)
{
    const QByteArray t = line.trimmed();
    // A line such as "[Genel" with no "]" gives a null text.
    if (t.size() < 2 || !t.startsWith('['))
        return {};
    const qsizetype close = t.indexOf(']');
    if (close < 0)
        return {};
    // The name lies between "[" and the first "]", trimmed, so "[ Genel ] ;x" is "Genel".
    return fromCp1254(t.mid(1, close - 1)).trimmed();
}

bool keyMatches(const QByteArray& line, const QString& key)
{
    const qsizetype eq = line.indexOf('=');
    if (eq < 0)
        return false;
    // Lines without "=" never match; "logislem = E" matches the key LogIslem.
    return fromCp1254(line.left(eq)).trimmed().compare(key, Qt::CaseInsensitive) == 0;
}

} // namespace

IniFile::IniFile(QString path) : m_path(std::move(path))
{
}

bool IniFile::exists() const
{
    return QFile::exists(m_path);
}

void IniFile::load()
{
    m_lines.clear();
    QFile file(m_path);
    if (!file.exists())
        return;
    if (!file.open(QIODevice::ReadOnly))
        throw SettingsError::unreadable(m_path, SystemErrorText::of(file));
    const QByteArray bytes = file.readAll();
    // A read can fail after a successful open, so the error is checked again.
    if (file.error() != QFileDevice::NoError)
        throw SettingsError::unreadable(m_path, SystemErrorText::of(file));
    fromBytes(bytes);
}

void IniFile::fromBytes(const QByteArray& fileBytes)
{
    m_lines.clear();
    // Held as Windows-1254 whatever the file was, so a file written back is in the
    // code page the format prescribes.
    const QByteArray bytes = settingsBytesAsCp1254(fileBytes);
    qsizetype start = 0;
    const qsizetype n = bytes.size();
    while (start < n) {
        qsizetype i = start;
        while (i < n && bytes[i] != '\r' && bytes[i] != '\n')
            ++i;
        Line line{bytes.mid(start, i - start), {}};
        if (i < n) {
            // For example "a\r\nb\rc" gives lines "a", "b" and "c" with line ends CR LF, CR and
            // none.
            if (bytes[i] == '\r' && i + 1 < n && bytes[i + 1] == '\n')
                line.eol = kCrLf;
            else
                line.eol = QByteArray(1, bytes[i]);
        }
        start = i + line.eol.size();
        m_lines << line;
    }
}

QByteArray IniFile::toBytes() const
{
    QByteArray out;
    for (const Line& line : m_lines)
        out += line.text + line.eol;
    return out;
}

void IniFile::save() const
{
    // A folder that cannot be made shows in the error of the open below.
    QDir().mkpath(QFileInfo(m_path).absolutePath());
    QSaveFile file(m_path);
    const QByteArray bytes = toBytes();
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size() || !file.commit())
        throw SettingsError::unwritable(m_path, SystemErrorText::of(file));
}

int IniFile::findSection(const QString& section) const
{
    for (int i = 0; i < m_lines.size(); ++i) {
        const QString name = sectionName(m_lines[i].text);
        // When a section name occurs twice, only the first section is found.
        if (!name.isNull() && name.compare(section, Qt::CaseInsensitive) == 0)
            return i;
    }
    return -1;
}

int IniFile::sectionEnd(int header) const
{
    int i = header + 1;
    // A section runs to the next header or to the end of the file.
    while (i < m_lines.size() && sectionName(m_lines[i].text).isNull())
        ++i;
    return i;
}

int IniFile::findKey(int header, const QString& key) const
{
    const int end = sectionEnd(header);
    for (int i = header + 1; i < end; ++i)
        if (keyMatches(m_lines[i].text, key))
            return i;
    return -1;
}

bool IniFile::contains(const QString& section, const QString& key) const
{
    const int header = findSection(section);
    return header >= 0 && findKey(header, key) >= 0;
}

QString IniFile::value(const QString& section, const QString& key) const
{
    const int header = findSection(section);
    if (header < 0)
        return {};
    const int at = findKey(header, key);
    if (at < 0)
        return {};
    const QByteArray& line = m_lines[at].text;
    // Only the first "=" splits, so "K=a=b" gives "a=b".
    return fromCp1254(line.mid(line.indexOf('=') + 1)).trimmed();
}

void IniFile::setValue(const QString& section, const QString& key, const QString& value)
{
    // A new line spells the key as the caller gives it.
    const QByteArray entry = toCp1254(key) + '=' + toCp1254(value);
    int header = findSection(section);
    if (header < 0) {
        // A last line without its line end gets one before the new section follows.
        if (!m_lines.isEmpty() && m_lines.last().eol.isEmpty())
            m_lines.last().eol = kCrLf;
        m_lines << Line{'[' + toCp1254(section) + ']', kCrLf} << Line{entry, kCrLf};
        return;
    }
    const int at = findKey(header, key);
    if (at >= 0) {
        // Keep the key as it is spelt in the file; only the value changes.
        const QByteArray& old = m_lines[at].text;
        // Blanks around "=" are dropped when a value changes: "Dara = 5" set to 6 becomes
        // "Dara=6".
        m_lines[at].text = old.left(old.indexOf('=')).trimmed() + '=' + toCp1254(value);
        return;
    }
    // Append after the last non-blank line of the section.
    int insertAt = sectionEnd(header);
    // Blank lines at the end of a section stay after the new key, keeping the gap before the next
    // header.
    while (insertAt > header + 1 && m_lines[insertAt - 1].text.trimmed().isEmpty())
        --insertAt;
    // insertAt - 1 is never before the header, so the line that will precede the new key gets a
    // line end if it lacked one.
    if (m_lines[insertAt - 1].eol.isEmpty())
        m_lines[insertAt - 1].eol = kCrLf;
    m_lines.insert(insertAt, Line{entry, kCrLf});
}

} // namespace mv
