#pragma once

#include <QString>

namespace mv {

class ProgramFolder;

// The template code DisVeriSablon: selects the external data template in force. The
// code as stored names the file (a hand-edited "1" is DisVeri1.ini, not DisVeri001.ini);
// a code that is empty or not a number counts as 0, the free format.
class TemplateCode {
public:
    TemplateCode() = default;
    // A setting is its text: a code can be given as the text the file would hold.
    TemplateCode(QString text);

    const QString& text() const { return m_text; }
    // The code as a number; 0 when empty or not a number.
    int number() const { return m_number; }
    // The code as the program list shows it: three digits, "000" when it is no number.
    QString shown() const;
    // The template file within the program folder: Ini\DisVeri.ini for code 0, else
    // Ini\DisVeri + the code as stored + .ini.
    QString relativePath() const;
    QString path(const ProgramFolder& folder) const;

    bool operator==(const TemplateCode& other) const { return m_text == other.m_text; }

private:
    QString m_text;
    int m_number = 0;
};

} // namespace mv
