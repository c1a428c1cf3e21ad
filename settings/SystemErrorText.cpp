/*
 * Turns the reasons behind failed system calls into Turkish text for the user, using one table
 * that pairs errno values with their wording. ofErrno() looks a code up directly. fromSystemText()
 * matches a reason that is already worded against the C library's and Qt's text for each code in
 * the table. of() tries that on a file's error string first, and otherwise picks a text by the
 * file's error kind.
 */
#include "settings/SystemErrorText.h"

#include <QFileDevice>

#include <cerrno>
#include <cstring>
#include <iterator>

namespace mv {

namespace {

// One table row: an errno value and its Turkish text in UTF-16, read with QString::fromUtf16
// without going through the local encoding.
struct Reason {
    int code;
    const char16_t* text;
};

// The table is searched front to back, so if two of these macros share a value on a platform, the
// earlier row's text wins.
const Reason kReasons[] = {
    {ENOENT, u"Böyle bir dosya ya da dizin yok"},
    {EACCES, u"Erişim izni yok"},
    {EPERM, u"İşleme izin verilmedi"},
    {EEXIST, u"Dosya zaten var"},
    {EISDIR, u"Bu bir dizin"},
    {ENOTDIR, u"Yoldaki bir ad dizin değil"},
    {ENOSPC, u"Aygıtta yer kalmadı"},
    {EDQUOT, u"Disk kotası aşıldı"},
    {EFBIG, u"Dosya çok büyük"},
    {EROFS, u"Salt okunur dosya sistemi"},
    {EMFILE, u"Çok fazla açık dosya var"},
    {ENFILE, u"Sistemde çok fazla açık dosya var"},
    {EIO, u"Girdi/çıktı hatası"},
    {ENAMETOOLONG, u"Dosya adı çok uzun"},
    {ELOOP, u"Çok fazla simgesel bağlantı düzeyi"},
    {EBUSY, u"Aygıt ya da kaynak meşgul"},
    {ETXTBSY, u"Dosya kullanımda"},
    {EINVAL, u"Geçersiz değer"},
    {ENOMEM, u"Bellek yetersiz"},
    {EAGAIN, u"Kaynak geçici olarak kullanılamıyor"},
    {EINTR, u"Çağrı kesildi"},
    {ENODEV, u"Böyle bir aygıt yok"},
    {ENXIO, u"Böyle bir aygıt ya da adres yok"},
    {EBADF, u"Geçersiz dosya tanıtıcısı"},
    {EPIPE, u"Bağlantının öbür ucu kapandı"},
    {ECONNREFUSED, u"Bağlantı reddedildi"},
    {ECONNRESET, u"Bağlantı karşı taraftan kapatıldı"},
    {ETIMEDOUT, u"Bağlantı zaman aşımına uğradı"},
    {EHOSTUNREACH, u"Makineye ulaşılamıyor"},
    {ENETUNREACH, u"Ağa ulaşılamıyor"},
    {EADDRINUSE, u"Adres zaten kullanımda"},
};

} // namespace

QString SystemErrorText::ofErrno(int code)
{
    for (const Reason& r : kReasons)
        if (r.code == code)
            return QString::fromUtf16(r.text);
    // A code missing from the table keeps its number, so 42 gives "Sistem hatası 42".
    return QStringLiteral("Sistem hatası %1").arg(code);
}

QString SystemErrorText::fromSystemText(const QString& reason)
{
    const QString t = reason.trimmed();
    // Blank input gives an empty text, which of() treats as having no wording to offer.
    if (t.isEmpty())
        return t;
    for (const Reason& r : kReasons) {
        // The C library's wording, and Qt's, which may be its own or a translation.
        const QString c = QString::fromLocal8Bit(std::strerror(r.code));
        // The comparison ignores case, so a reason with different capitals still matches.
        if (t.compare(c, Qt::CaseInsensitive) == 0 || t.compare(qt_error_string(r.code), Qt::CaseInsensitive) == 0)
            return QString::fromUtf16(r.text);
    }
    return t;
}

QString SystemErrorText::of(const QFileDevice& file)
{
    const QString text = fromSystemText(file.errorString());
    // A changed text means the table matched. An unchanged one means the reason is unknown, and
    // the file's error kind decides instead.
    if (!text.isEmpty() && text != file.errorString().trimmed())
        return text;
    switch (file.error()) {
    // With no error, the trimmed error string, possibly empty, is returned as it is.
    case QFileDevice::NoError: return text;
    case QFileDevice::ReadError: return QStringLiteral("Dosya okunamadı");
    case QFileDevice::WriteError: return QStringLiteral("Dosyaya yazılamadı");
    case QFileDevice::FatalError: return QStringLiteral("Dosya işleminde onarılamaz hata");
    case QFileDevice::ResourceError: return QStringLiteral("Yer ya da kaynak yetersiz");
    case QFileDevice::OpenError: return QStringLiteral("Dosya açılamadı");
    case QFileDevice::AbortError: return QStringLiteral("İşlem durduruldu");
    case QFileDevice::TimeOutError: return QStringLiteral("Zaman aşımı");
    case QFileDevice::RemoveError: return QStringLiteral("Dosya silinemedi");
    case QFileDevice::RenameError: return QStringLiteral("Dosyanın adı değiştirilemedi");
    case QFileDevice::PositionError: return QStringLiteral("Dosyada konumlanılamadı");
    case QFileDevice::ResizeError: return QStringLiteral("Dosyanın boyu değiştirilemedi");
    case QFileDevice::PermissionsError: return QStringLiteral("Dosyanın izinleri değiştirilemedi");
    case QFileDevice::CopyError: return QStringLiteral("Dosya kopyalanamadı");
    // UnspecifiedError and any kind the switch does not name end in the general text below.
    case QFileDevice::UnspecifiedError: break;
    }
    return QStringLiteral("Dosya hatası");
}

} // namespace mv
