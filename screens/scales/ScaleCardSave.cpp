/*
 * Does the checks and database writes of the scale card's save, apart from any widgets. save()
 * first runs check(), whose name, empty-IP and IP-format rules come in screen order and whose IP
 * rule is isDottedIpv4. In add mode it draws a number, refuses an IP already used and creates the
 * row. In change mode it refuses an IP used by another scale, then writes through EditConflict
 * when the read row is known, or updates directly. Each saving path ends in one commit; a refusal
 * or a decline returns before it.
 */
#include "screens/scales/ScaleCardSave.h"

#include "store/ScaleRecords.h"

#include <QStringList>

namespace mv {

namespace {

// Both duplicate checks use this text; they refuse with Field::None, so no field is focused.
const char16_t* const kDuplicateIp = u"Terazi IP No Mevcut, Lütfen Bilgileri Kontrol Ediniz.";

} // namespace

bool ScaleCardSave::isDottedIpv4(const QString& text)
{
    const QStringList parts = text.split(QLatin1Char('.'));
    if (parts.size() != 4)
        return false;
    for (const QString& part : parts) {
        // An empty part catches "1..2.3", and more than three characters catches "0001".
        if (part.isEmpty() || part.size() > 3)
            return false;
        // Digits only, so signs and spaces never reach toInt below.
        for (const QChar c : part)
            if (c < QLatin1Char('0') || c > QLatin1Char('9'))
                return false;
        if (part.size() > 1 && part.front() == QLatin1Char('0'))
            return false;
        // Three digits at most means a value up to 999; "256" fails here.
        if (part.toInt() > 255)
            return false;
    }
    return true;
}

ScaleCardSave::Result ScaleCardSave::check(const Input& input)
{
    if (input.name.isEmpty())
        return Result::refused(QStringLiteral("Terazi Adı Bilgisi Boş Olamaz."), Field::Name);
    if (input.ip.isEmpty())
        return Result::refused(QStringLiteral("Terazi IP No Bilgisi Boş Olamaz."), Field::Ip);
    if (!isDottedIpv4(input.ip))
        return Result::refused(QStringLiteral("Terazi IP No Bilgisi Hatalı."), Field::Ip);
    // The default result: empty message, nothing saved.
    return {};
}

namespace {

// The fields EditConflict compares and copies: a label, how the value reads, and how to carry it
// across; the state reads "Aktif" or "Pasif" as on the card.
QList<EditField<Scale>> scaleFields()
{
    return {
        {QStringLiteral("Terazi Adı"), [](const Scale& s) { return s.name; },
         [](Scale& to, const Scale& from) { to.name = from.name; }},
        {QStringLiteral("Terazi IP No"), [](const Scale& s) { return s.ip; },
         [](Scale& to, const Scale& from) { to.ip = from.ip; }},
        {QStringLiteral("Durum"),
         [](const Scale& s) { return s.isActive() ? QStringLiteral("Aktif") : QStringLiteral("Pasif"); },
         [](Scale& to, const Scale& from) { to.state = from.state; }},
    };
}

} // namespace

ScaleCardSave::Result ScaleCardSave::save(ScaleRecords& records, const Input& input,
                                          const EditConflict::Confirm& confirm)
{
    Result result = check(input);
    if (!result.message.isEmpty())
        return result;

    // Position 0 gives "0"; any other position, even an out-of-range one, gives "1".
    const QString state = stateText(input.statePosition);
    if (input.addMode) {
        const int id = records.scales().drawNumber();
        if (records.scales().ipTaken(input.ip))
            return Result::refused(QString::fromUtf16(kDuplicateIp), Field::None);
        records.create({id, input.ip, input.name, state, QString()});
        result.id = id;
    } else {
        // The scale's own id is left out, so keeping the same IP is no duplicate.
        if (records.scales().ipTakenByOther(input.ip, input.id))
            return Result::refused(QString::fromUtf16(kDuplicateIp), Field::None);
        const Scale mine{input.id, input.ip, input.name, state, QString()};
        if (input.read) {
            // The lambdas capture records by reference: one reads the current row for update, one
            // updates it, and one writes with create, for a row that is no longer there.
            const EditConflict::Writer<Scale> writer{QStringLiteral("Bu terazi"), scaleFields(),
                                                     [&] { return records.scales().findForUpdate(input.id); },
                                                     [&](const Scale& row) { records.update(row); },
                                                     [&](const Scale& row) { records.create(row); }};
            // A decline returns with no message and saved false, before the commit.
            if (EditConflict::write(records.database(), writer, *input.read, mine, confirm)
                == EditConflict::Written::Declined)
                return result;
        } else {
            // With no read row there is nothing to compare against, so the card's values are
            // written as they are.
            records.update(mine);
        }
        result.id = input.id;
    }
    records.commit();
    result.saved = true;
    return result;
}

} // namespace mv
