// GeneralSettings::read of a GenelAyar.Ini holding any bytes, and its write. Besides not
// crashing:
// - every value gives the meaning its text has (flags, durations, the template code,
//   Kusurat), and automaticProblem names a problem exactly when a time cannot be used;
// - writing back what was read changes no byte of the file;
// - settings changed in every key, written and read again, are the settings written
//   (in Windows-1254).

#include "fuzz/FuzzKit.h"
#include "settings/ClockDuration.h"
#include "settings/FileEncoding.h"
#include "settings/GeneralSettings.h"
#include "values/Cp1254.h"

using namespace mv;
using mv::fuzz::require;

namespace {

void checkFlag(const Flag& flag, const char* key)
{
    require(flag.yes() == (flag.text() == QLatin1String("E")), "a flag that says other than its text",
            QStringLiteral("%1 %2").arg(QLatin1String(key), fuzz::shown(flag.text())));
}

void checkDuration(const ClockDuration& d, const char* key)
{
    const std::optional<std::chrono::seconds> parsed = ClockDuration::parse(d.text());
    require(d.isValid() == parsed.has_value() && d.duration() == parsed.value_or(std::chrono::seconds(0)),
            "a duration that says other than its text",
            QStringLiteral("%1 %2").arg(QLatin1String(key), fuzz::shown(d.text())));
}

int templateNumber(const QString& text)
{
    const QString t = text.trimmed();
    bool ok = !t.isEmpty();
    for (const QChar c : t)
        ok = ok && c >= QLatin1Char('0') && c <= QLatin1Char('9');
    const int v = ok ? t.toInt(&ok) : 0;
    return ok ? v : 0;
}

// Every one of the sixteen values changed.
GeneralSettings changed(const GeneralSettings& s)
{
    using std::chrono::seconds;
    GeneralSettings c = s;
    for (Flag* f :
         {&c.logIslem, &c.bildirim, &c.disVeriAyari, &c.teraziSecim, &c.disVerideEskiSil, &c.baslatma, &c.periyodik})
        f->set(!f->yes());
    c.disVeriSablon = TemplateCode(QString::number(s.disVeriSablon.number() % 999 + 1));
    c.kusurat.set(s.kusurat.character() == QLatin1Char(',') ? QLatin1Char('.') : QLatin1Char(','));
    for (QString* text : {&c.departman, &c.rafOmru, &c.dara, &c.barkodTipi, &c.mesaj1})
        *text += QStringLiteral("1");
    c.baslatSure.set(s.baslatSure.duration() + seconds(1));
    c.periyodikSure.set(s.periyodikSure.duration() + seconds(1));
    return c;
}

// The settings as the file holds them once written: the five standard texts without the
// blanks around them, in Windows-1254 (a character the code page lacks, U+FFFD for a byte
// it leaves unused among them, is "?"); the other values are written in their own form.
GeneralSettings held(const GeneralSettings& s)
{
    GeneralSettings h = s;
    for (QString* text : {&h.departman, &h.rafOmru, &h.dara, &h.barkodTipi, &h.mesaj1})
        *text = toCp1254Text(text->trimmed()).trimmed();
    return h;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const QByteArray bytes = fuzz::bytesOf(data, size);
    const QString path = fuzz::writeScratch(QStringLiteral("GenelAyar.Ini"), bytes);
    const GeneralSettings s = GeneralSettings::read(path);

    checkFlag(s.logIslem, "LogIslem");
    checkFlag(s.bildirim, "Bildirim");
    checkFlag(s.disVeriAyari, "DisVeriAyari");
    checkFlag(s.teraziSecim, "TeraziSecim");
    checkFlag(s.disVerideEskiSil, "DisVerideEskiSil");
    checkFlag(s.baslatma, "Baslatma");
    checkFlag(s.periyodik, "Periyodik");
    checkDuration(s.baslatSure, "BaslatSure");
    checkDuration(s.periyodikSure, "PeriyodikSure");
    require(s.decimalSeparator() == (s.kusurat.text() == QLatin1String(",") ? QLatin1Char(',') : QLatin1Char('.')),
            "a decimal separator other than Kusurat says", fuzz::shown(s.kusurat.text()));
    require(s.disVeriSablon.number() == templateNumber(s.disVeriSablon.text()), "a template code other than its text",
            fuzz::shown(s.disVeriSablon.text()));
    const bool runs =
        (s.baslatSure.text().isEmpty() || s.baslatSure.isValid()) && (!s.periyodik.yes() || s.periyodikSure.isValid());
    require(s.automaticProblem(path).isEmpty() == runs, "an automatic cycle told runnable against its times");

    s.write(path);
    require(fuzz::readScratch(path) == bytes, "settings written back as read changed the file");

    const GeneralSettings c = changed(s);
    c.write(path);
    const QByteArray written = fuzz::readScratch(path);
    // Windows-1254 bytes that happen to form UTF-8 are taken as UTF-8 when read: such a
    // file reads back otherwise by its nature.
    if (detectFileEncoding(written) != FileEncoding::Utf8)
        require(GeneralSettings::read(path) == held(c), "settings written that read back otherwise");
    return 0;
}
