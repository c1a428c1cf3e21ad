#include "store/Database.h"

#include "store/DbError.h"

#include <ibase.h>

#include <QAtomicInt>
#include <QDeadlineTimer>
#include <QThread>
#include <QSqlDriver>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QtDebug>

namespace mv {

namespace {

QAtomicInt g_connectionCounter;

QString errorText(const QSqlError& error)
{
    QString text = error.databaseText().trimmed();
    if (text.isEmpty())
        text = error.text().trimmed();
    return text;
}

// Only inserts, updates and deletes have a count of changed rows to ask for.
bool changesRows(const QString& sql)
{
    const QStringView t = QStringView(sql).trimmed();
    for (const char* verb : {"INSERT", "UPDATE", "DELETE"})
        if (t.startsWith(QLatin1String(verb), Qt::CaseInsensitive))
            return true;
    return false;
}

} // namespace

Database::Database(QString database, QString user, QString password)
    : m_database(std::move(database)), m_user(std::move(user)), m_password(std::move(password)),
      m_connectionName(QStringLiteral("morvanta-%1").arg(g_connectionCounter.fetchAndAddOrdered(1)))
{
}

Database::~Database()
{
    try {
        close();
    } catch (...) {
        // Nothing sensible is left to do with an error while the program ends.
    }
    m_db = QSqlDatabase();
    QSqlDatabase::removeDatabase(m_connectionName);
}

bool Database::isOnServer(const QString& database)
{
    const qsizetype colon = database.indexOf(QLatin1Char(':'));
    // "C:\..." is a drive, "/a:b" and "./a:b" are file names.
    if (colon < 2 || database.startsWith(QLatin1Char('/')) || database.startsWith(QLatin1Char('.')))
        return false;
    return !database.left(colon).contains(QLatin1Char('\\'));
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

unsigned Database::attachment()
{
    const QVariant handle = m_db.driver() ? m_db.driver()->handle() : QVariant();
    if (!handle.isValid() || handle.metaType().sizeOf() != int(sizeof(isc_db_handle)))
        return 0;
    return unsigned(*static_cast<const isc_db_handle*>(handle.constData()));
}

void Database::endWatch(bool failed, const QString& error)
{
    const StatementWatch::Outcome outcome = m_watch.end();
    if (!failed || outcome == StatementWatch::Outcome::Finished)
        return;
    if (outcome == StatementWatch::Outcome::Stopped)
        throw DbCancelled(QStringLiteral("Program durduruluyor: veritabanında bekleyen işlem iptal edildi."));
    throw DbCancelled(QStringLiteral("Veritabanı işlemi %1 saniyede bitmedi (başka bir program aynı kayıtları kilitli "
                                 "tutuyor olabilir); işlem iptal edildi. (%2)")
                      .arg(m_watch.limit())
                      .arg(error));
}

bool Database::isOpen() const
{
    return m_db.isValid() && m_db.isOpen();
}

QSqlDatabase& Database::connection()
{
    if (!m_db.isValid()) {
        m_db = QSqlDatabase::addDatabase(QStringLiteral("QIBASE"), m_connectionName);
        if (!m_db.isValid())
            throw DbError(QStringLiteral("Firebird veritabanı sürücüsü (QIBASE) yüklenemedi."));
    }
    if (!m_db.isOpen()) {
        m_db.setDatabaseName(m_database);
        m_db.setUserName(m_user);
        m_db.setPassword(m_password);
        m_db.setConnectOptions(QStringLiteral("ISC_DPB_LC_CTYPE=WIN1254;ISC_DPB_SQL_DIALECT=3"));
        // A program whose engine has the file open exclusively (not in the shared mode
        // of SharedEngine) may be about to end: wait for it a bounded time.
        const int waitSeconds = m_watch.limit() > 0 ? m_watch.limit() : 30;
        QDeadlineTimer deadline(std::chrono::seconds{waitSeconds});
        while (!m_db.open()) {
            const QString text = errorText(m_db.lastError());
            if (!text.contains(QLatin1String("incompatible with current")))
                throw DbError(text);
            if (deadline.hasExpired())
                throw DbError(QStringLiteral("%1: veritabanı başka bir program tarafından özel kipte açık tutuluyor "
                                             "(ortak kipte açmayan bir program); %2 saniye beklendi. (%3)")
                                  .arg(m_database)
                                  .arg(waitSeconds)
                                  .arg(text));
            QThread::msleep(250);
        }
        m_inTransaction = false;
    }
    return m_db;
}

void Database::beginIfNeeded()
{
    QSqlDatabase& db = connection();
    if (m_inTransaction)
        return;
    if (!db.transaction())
        throw DbError(errorText(db.lastError()));
    m_inTransaction = true;
}

Rows Database::run(const QString& sql, const QVariantList& values)
{
    beginIfNeeded();
    QSqlQuery query(m_db);
    query.setForwardOnly(true);
    if (!query.prepare(sql))
        throw DbError(errorText(query.lastError()));
    for (const QVariant& v : values)
        query.addBindValue(v);
    m_watch.begin(attachment());
    const bool executed = query.exec();
    endWatch(!executed, errorText(query.lastError()));
    if (!executed)
        throw DbError(errorText(query.lastError()));
    if (!query.isSelect())
        return Rows::affected(changesRows(sql) ? query.numRowsAffected() : 0);

    QStringList columns;
    const QSqlRecord record = query.record();
    const int n = record.count();
    columns.reserve(n);
    for (int i = 0; i < n; ++i)
        columns << record.fieldName(i).toUpper();

    QList<QVariantList> data;
    while (query.next()) {
        QVariantList row;
        row.reserve(n);
        for (int i = 0; i < n; ++i)
            row << query.value(i);
        data << std::move(row);
    }
    if (query.lastError().isValid())
        throw DbError(errorText(query.lastError()));
    return Rows(std::move(columns), std::move(data));
}

QString Database::executeProcedure(const QString& name)
{
    beginIfNeeded();
    QSqlQuery query(m_db);
    m_watch.begin(attachment());
    const bool executed = query.exec(QStringLiteral("EXECUTE PROCEDURE %1").arg(name));
    endWatch(!executed, errorText(query.lastError()));
    if (!executed)
        throw DbError(errorText(query.lastError()));
    if (!query.next())
        throw DbError(QStringLiteral("%1 bir kayıt numarası döndürmedi.").arg(name));
    return query.value(QStringLiteral("KAYIT_NO")).toString();
}

void Database::commit()
{
    if (!m_inTransaction)
        return;
    if (!m_db.commit())
        throw DbError(errorText(m_db.lastError()));
    m_inTransaction = false;
}

void Database::close()
{
    if (!m_db.isValid() || !m_db.isOpen())
        return;
    commit();
    m_db.close();
}

Database::Statement::Statement(Database& db, const QString& sql) : m_db(db), m_sql(sql)
{
    m_db.beginIfNeeded();
    m_query = QSqlQuery(m_db.m_db);
    m_query.setForwardOnly(true);
    if (!m_query.prepare(sql))
        throw DbError(errorText(m_query.lastError()));
}

int Database::Statement::execute(const QVariantList& values)
{
    m_db.beginIfNeeded();
    for (int i = 0; i < values.size(); ++i)
        m_query.bindValue(i, values.at(i));
    if (!m_query.exec())
        throw DbError(errorText(m_query.lastError()));
    return changesRows(m_sql) ? m_query.numRowsAffected() : 0;
}

Database::Savepoint::Savepoint(Database& db) : m_db(db)
{
    m_name = QStringLiteral("MV_SP%1").arg(++m_db.m_savepoints);
    m_db.run(QStringLiteral("SAVEPOINT ") + m_name);
}

void Database::Savepoint::keep()
{
    if (m_done)
        return;
    m_done = true;
    m_db.run(QStringLiteral("RELEASE SAVEPOINT ") + m_name);
}

Database::Savepoint::~Savepoint()
{
    if (m_done)
        return;
    try {
        m_db.run(QStringLiteral("ROLLBACK TO SAVEPOINT ") + m_name);
    } catch (const std::exception& e) {
        // Raised while another error is on its way to the user; that one is shown.
        qWarning("Geri alma noktasına dönülemedi: %s", e.what());
    }
}

} // namespace mv
