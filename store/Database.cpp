#include "store/Database.h"

#include "feedback/PendingWork.h"
#include "store/ConnectParameters.h"
#include "store/DbError.h"
#include "store/DbErrorKind.h"
#include "store/FbStatus.h"
#include "store/PreparedStatement.h"

#include <QDeadlineTimer>
#include <QFileInfo>
#include <QThread>
#include <QtDebug>

#include <algorithm>
#include <exception>
#include <ibase.h>

namespace mv {

namespace {

// Read committed with record versions, waiting for a held row up to `lockTimeout`
// seconds (0: without a limit), or not at all.
QByteArray transactionParameters(int lockTimeout, bool noWait)
{
    QByteArray tpb;
    tpb += char(isc_tpb_version3);
    tpb += char(isc_tpb_write);
    tpb += char(isc_tpb_read_committed);
    tpb += char(isc_tpb_rec_version);
    if (noWait) {
        tpb += char(isc_tpb_nowait);
        return tpb;
    }
    tpb += char(isc_tpb_wait);
    if (lockTimeout > 0) {
        tpb += char(isc_tpb_lock_timeout);
        tpb += char(4);
        for (int shift = 0; shift < 32; shift += 8)
            tpb += char((quint32(lockTimeout) >> shift) & 0xFF);
    }
    return tpb;
}

// The engine of another program has the file open in a mode this one cannot share
// ("Database already opened with engine instance, incompatible with current", after an
// I/O error of the "lock" operation).
bool heldByAnotherEngine(const FbStatus& status)
{
    return status.has(isc_already_opened);
}

QString hostPart(const QString& database)
{
    return database.left(database.indexOf(QLatin1Char(':')));
}

} // namespace

Database::Database(QString database, QString user, QString password)
    : m_database(std::move(database)), m_user(std::move(user)), m_password(std::move(password)),
      m_pendingText(isOnServer(m_database)
                        ? QStringLiteral("veritabanı sunucusu %1 (yanıt vermiyor olabilir)").arg(m_database)
                        : QStringLiteral("veritabanı (yerel dosya %1)").arg(m_database))
{
}

Database::~Database()
{
    // Gone while an error unwinds past it: the operation that failed half-way is not
    // committed (its transaction is rolled back as the handle goes). Only an orderly end
    // commits what is still open.
    if (std::uncaught_exceptions() > m_uncaughtAtStart)
        return;
    try {
        close();
    } catch (const std::exception& e) {
        // Nothing is left to show it to while the connection goes away.
        qWarning("Veritabanı kapatılırken hata: %s", e.what());
    }
}

bool Database::isOnServer(const QString& database)
{
    const qsizetype colon = database.indexOf(QLatin1Char(':'));
    // "C:\..." is a drive, "/a:b" and "./a:b" are file names.
    if (colon < 2 || database.startsWith(QLatin1Char('/')) || database.startsWith(QLatin1Char('.')))
        return false;
    const QString host = hostPart(database);
    if (host.contains(QLatin1Char('\\')))
        return false;
    // "shop:1/Data.FDB" with a folder "shop:1" here: a file, not the server "shop".
    const qsizetype slash = database.lastIndexOf(QLatin1Char('/'));
    const bool inLocalFolder = slash > colon && QFileInfo(database.left(slash)).isDir();
    return !QFileInfo::exists(database) && !inLocalFolder && !QFileInfo::exists(host);
}

Database::Login Database::loginFor(const QString& database)
{
    Login login{QStringLiteral("SYSDBA"), QStringLiteral("plumbcase")};
    if (!isOnServer(database))
        return login;
    if (qEnvironmentVariableIsSet("ISC_USER"))
        login.user = qEnvironmentVariable("ISC_USER");
    if (qEnvironmentVariableIsSet("ISC_PASSWORD"))
        login.password = qEnvironmentVariable("ISC_PASSWORD");
    return login;
}

bool Database::isOpen() const
{
    return m_attachment.isOpen();
}

void Database::attach()
{
    if (m_attachment.isOpen())
        return;
    const bool local = !isOnServer(m_database);
    const QByteArray name = engineDatabaseName(m_database, local);
    const QByteArray dpb = connectParameters(m_user, m_password, local);
    // A program whose engine has the file open exclusively (not in the shared mode of
    // SharedEngine) may be about to end: wait for it a bounded time.
    const int waitSeconds = m_lockTimeout > 0 ? m_lockTimeout : 30;
    QDeadlineTimer deadline(std::chrono::seconds{waitSeconds});
    for (;;) {
        FbStatus status;
        if (m_attachment.attach(status, name, dpb))
            break;
        if (local && m_database.contains(QLatin1Char(':')) && status.has(isc_unavailable))
            throw DbError(QStringLiteral("%1: Firebird veritabanı motoru yolunda \":\" bulunan yerel bir dosyayı "
                                         "açamıyor; veritabanını (ya da program klasörünü) \":\" içermeyen bir "
                                         "yola taşıyın. (%2)")
                              .arg(m_database, status.text()),
                          status);
        if (!heldByAnotherEngine(status))
            throw DbError(status);
        if (deadline.hasExpired())
            throw DbError(QStringLiteral("%1: veritabanı başka bir program tarafından özel kipte açık tutuluyor "
                                         "(ortak kipte açmayan bir program); %2 saniye beklendi. (%3)")
                              .arg(m_database)
                              .arg(waitSeconds)
                              .arg(status.text()),
                          status);
        QThread::msleep(250);
    }
}

std::unique_ptr<Database> Database::anotherConnection() const
{
    auto other = std::make_unique<Database>(m_database, m_user, m_password);
    other->setStatementLimit(m_lockTimeout);
    other->setStopDescriptor(m_stopFd);
    other->setStuckListener(m_stuck);
    return other;
}

void Database::setStatementLimit(int seconds)
{
    m_lockTimeout = seconds > 0 ? seconds : 0;
    watchOverdue();
}

std::chrono::seconds Database::overdueAfter() const
{
    const std::chrono::seconds limit{m_lockTimeout};
    return limit + std::max(limit, kMinOverdueMargin);
}

void Database::setStuckListener(StuckListener listener)
{
    m_stuck = std::move(listener);
    watchOverdue();
}

void Database::watchOverdue()
{
    if (m_lockTimeout == 0) {
        m_watch.setOverdue(std::chrono::milliseconds{0}, {});
        return;
    }
    const std::chrono::seconds after = overdueAfter();
    // Told as the first half of the watchdog's sentence (see StopWatchdog::abandonedText).
    const QString why = QStringLiteral("Veritabanı işlemi %1 saniyede bitmedi ve iptal edildi").arg(after.count());
    m_watch.setOverdue(after, [listener = m_stuck, why] {
        if (listener)
            listener(why);
    });
}

void Database::beginIfNeeded()
{
    attach();
    if (m_transaction.isOpen())
        return;
    const QByteArray tpb = transactionParameters(m_lockTimeout, m_noWait);
    call([&](FbStatus& s) {
        return isc_start_transaction(s.vector(), m_transaction.get(), 1, m_attachment.get(), short(tpb.size()),
                                     tpb.constData())
               == 0;
    });
    ++m_transactions;
}

void Database::dropEndedAttachment()
{
    m_transaction.abandon();
    m_attachment.drop();
}

void Database::call(const std::function<bool(FbStatus&)>& step)
{
    FbStatus status;
    bool done = false;
    // The engine counts its lock timeout in whole seconds of the clock: a wait of N
    // seconds may end after anything over N - 1.
    const QDeadlineTimer limit(std::chrono::seconds{std::max(m_lockTimeout - 1, 0)});
    // What a stop that finds this call still running was waiting for.
    const PendingWork::Scope pending(m_pendingText);
    m_watch.begin(m_attachment.value());
    try {
        done = step(status);
    } catch (...) {
        m_watch.end();
        throw;
    }
    const StatementWatch::Outcome outcome = m_watch.end();
    if (done)
        return;
    // Whatever else the call tells, an attachment that is gone is let go now, so the next
    // statement does not meet it again.
    if (DbErrorKind::endsAttachment(status.codes()))
        dropEndedAttachment();
    if (outcome == StatementWatch::Outcome::Overdue)
        throw DbCancelled(QStringLiteral("Veritabanı işlemi %1 saniyede bitmedi (veritabanı sunucusu yanıt vermiyor "
                                         "olabilir); işlem iptal edildi.")
                              .arg(overdueAfter().count()),
                          DbError::Kind::Cancelled, status);
    if (outcome == StatementWatch::Outcome::Stopped || status.has(isc_cancelled))
        throw DbCancelled(QStringLiteral("Program durduruluyor: veritabanında bekleyen işlem iptal edildi."),
                          DbError::Kind::Cancelled, status);
    // The engine ends a wait for a held row at its lock timeout as an update conflict
    // with the transaction that still holds the row; the same error at once is a real one.
    const bool waitedOut = !m_noWait
                           && (status.has(isc_lock_timeout)
                               || (status.has(isc_update_conflict) && m_lockTimeout > 0 && limit.hasExpired()));
    if (waitedOut)
        throw DbCancelled(QStringLiteral("Veritabanı işlemi %1 saniyede bitmedi (başka bir program aynı kayıtları "
                                         "kilitli tutuyor olabilir); işlem iptal edildi. (%2)")
                              .arg(m_lockTimeout)
                              .arg(status.text()),
                          DbError::Kind::LockConflict, status);
    throw DbError(status);
}

Rows Database::run(const QString& sql, const QVariantList& values)
{
    PreparedStatement statement(*this, sql);
    return statement.run(values);
}

QString Database::executeProcedure(const QString& name)
{
    const Rows rows = run(QStringLiteral("EXECUTE PROCEDURE %1").arg(name));
    if (rows.isEmpty() || rows.column(QStringLiteral("KAYIT_NO")) < 0)
        throw DbError(QStringLiteral("%1 bir kayıt numarası döndürmedi.").arg(name));
    return rows.text(0, QStringLiteral("KAYIT_NO"));
}

void Database::commit()
{
    if (!m_transaction.isOpen())
        return;
    // A commit that succeeds empties the handle; one that fails leaves the transaction open.
    call([&](FbStatus& s) { return isc_commit_transaction(s.vector(), m_transaction.get()) == 0; });
}

void Database::close()
{
    if (!m_attachment.isOpen())
        return;
    commit();
    m_attachment.detach();
}

Database::Statement::Statement(Database& db, const QString& sql)
    : m_statement(std::make_unique<PreparedStatement>(static_cast<EngineSession&>(db), sql))
{
}

Database::Statement::~Statement() = default;
Database::Statement::Statement(Statement&&) noexcept = default;

int Database::Statement::execute(const QVariantList& values)
{
    return m_statement->run(values).affectedRows();
}

Rows Database::Statement::query(const QVariantList& values)
{
    return m_statement->run(values);
}

void Database::Statement::each(const QVariantList& values, const std::function<void(const QVariantList&)>& row)
{
    m_statement->each(values, row);
}

Database::Savepoint::Savepoint(Database& db) : m_db(db)
{
    m_name = QStringLiteral("MV_SP%1").arg(++m_db.m_savepoints);
    m_db.run(QStringLiteral("SAVEPOINT ") + m_name);
    m_transaction = m_db.m_transactions;
}

bool Database::Savepoint::inItsTransaction() const
{
    return m_db.m_transaction.isOpen() && m_db.m_transactions == m_transaction;
}

void Database::Savepoint::keep()
{
    if (m_done)
        return;
    m_done = true;
    if (inItsTransaction())
        m_db.run(QStringLiteral("RELEASE SAVEPOINT ") + m_name);
}

Database::Savepoint::~Savepoint()
{
    if (m_done || !inItsTransaction())
        return;
    try {
        m_db.run(QStringLiteral("ROLLBACK TO SAVEPOINT ") + m_name);
    } catch (const std::exception& e) {
        // Raised while another error is on its way to the user; that one is shown.
        qWarning("Geri alma noktasına dönülemedi: %s", e.what());
    }
}

} // namespace mv
