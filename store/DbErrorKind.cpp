#include "store/DbErrorKind.h"

#include <algorithm>
#include <iterator>

namespace mv {

namespace {

using Kind = DbError::Kind;

struct CodeKind {
    ISC_STATUS code;
    Kind kind;
};

// The engine's codes by kind. A status vector holds its main code first and details
// after it; either may be the one listed here.
constexpr CodeKind kCodes[] = {
    // a value converted or stored
    {isc_convert_error, Kind::Value},                    // conversion error from string
    {isc_arith_except, Kind::Value},                     // arithmetic exception, numeric overflow, or truncation
    {isc_string_truncation, Kind::Value},                // string right truncation
    {isc_trunc_limits, Kind::Value},                     // expected length, actual
    {isc_numeric_out_of_range, Kind::Value},             // numeric value is out of range
    {isc_transliteration_failed, Kind::Value},           // cannot transliterate between character sets
    {isc_malformed_string, Kind::Value},                 // malformed string
    {isc_date_range_exceeded, Kind::Value},              // value exceeds the range for valid dates
    {isc_exception_integer_overflow, Kind::Value},       // integer overflow
    {isc_exception_integer_divide_by_zero, Kind::Value}, // integer divide by zero
    // a rule of the table
    {isc_unique_key_violation, Kind::Constraint}, // violation of PRIMARY or UNIQUE KEY constraint
    {isc_no_dup, Kind::Constraint},               // attempt to store duplicate value in unique index
    {isc_foreign_key, Kind::Constraint},          // violation of FOREIGN KEY constraint
    {isc_foreign_key_target_doesnt_exist, Kind::Constraint},
    {isc_foreign_key_references_present, Kind::Constraint},
    {isc_not_valid, Kind::Constraint}, // validation error for column (NOT NULL among them)
    {isc_not_valid_for, Kind::Constraint},
    {isc_not_valid_for_var, Kind::Constraint},
    {isc_check_constraint, Kind::Constraint}, // operation violates CHECK constraint
    {isc_integ_fail, Kind::Constraint},       // action cancelled by trigger to preserve data integrity
    // a row another transaction holds
    {isc_deadlock, Kind::LockConflict},               // deadlock
    {isc_update_conflict, Kind::LockConflict},        // update conflicts with concurrent update
    {isc_concurrent_transaction, Kind::LockConflict}, // concurrent transaction number is
    {isc_lock_conflict, Kind::LockConflict},          // lock conflict on no wait transaction
    {isc_lock_timeout, Kind::LockConflict},           // lock time-out on wait transaction
    // the connection to the server
    {isc_network_error, Kind::ConnectionLost}, // unable to complete network request to host
    {isc_net_connect_err, Kind::ConnectionLost},
    {isc_net_connect_listen_err, Kind::ConnectionLost},
    {isc_net_lookup_err, Kind::ConnectionLost},
    {isc_net_read_err, Kind::ConnectionLost},
    {isc_net_write_err, Kind::ConnectionLost},
    {isc_net_server_shutdown, Kind::ConnectionLost},
    {isc_conn_lost, Kind::ConnectionLost},          // connection lost to pipe server
    {isc_lost_db_connection, Kind::ConnectionLost}, // connection lost to database
    {isc_att_shutdown, Kind::ConnectionLost},       // connection shutdown
    // the database file
    {isc_io_error, Kind::Storage}, // I/O error during operation for file
    {isc_io_create_err, Kind::Storage},
    {isc_io_open_err, Kind::Storage},
    {isc_io_close_err, Kind::Storage},
    {isc_io_read_err, Kind::Storage},
    {isc_io_write_err, Kind::Storage},
    {isc_io_delete_err, Kind::Storage},
    {isc_io_access_err, Kind::Storage},
    {isc_io_32bit_exceeded_err, Kind::Storage},
    {isc_sys_request, Kind::Storage},        // operating system directive failed
    {isc_out_of_temp_space, Kind::Storage},  // no free space found in temporary directories
    {isc_read_only_database, Kind::Storage}, // attempted update on read-only database
    {isc_bad_db_format, Kind::Storage},      // file is not a valid database
    {isc_db_corrupt, Kind::Storage},         // database file appears corrupt
    {isc_corrupt, Kind::Storage},
    {isc_badpage, Kind::Storage},
    {isc_metadata_corrupt, Kind::Storage},
    // the database shut down
    {isc_shutdown, Kind::Shutdown},   // database shutdown
    {isc_shutinprog, Kind::Shutdown}, // database shutdown in progress
    // the user
    {isc_no_priv, Kind::Permission}, // no permission for access
    {isc_dyn_no_priv, Kind::Permission},
    {isc_login, Kind::Permission}, // user name and password are not defined
    {isc_login_error, Kind::Permission},
    // the program
    {isc_cancelled, Kind::Cancelled}, // operation was cancelled
};

// The kinds from the one that wins to the one that yields.
constexpr Kind kPrecedence[] = {
    Kind::Cancelled,  Kind::Shutdown,   Kind::ConnectionLost, Kind::Storage, Kind::LockConflict,
    Kind::Permission, Kind::Constraint, Kind::Value,          Kind::Other,
};

int rank(Kind kind)
{
    return int(std::find(std::begin(kPrecedence), std::end(kPrecedence), kind) - std::begin(kPrecedence));
}

Kind kindOf(ISC_STATUS code)
{
    for (const CodeKind& c : kCodes)
        if (c.code == code)
            return c.kind;
    return Kind::Other;
}

bool isKeyViolation(const QList<ISC_STATUS>& codes)
{
    return codes.contains(isc_unique_key_violation) || codes.contains(isc_no_dup);
}

} // namespace

DbError::Kind DbErrorKind::of(const QList<ISC_STATUS>& codes)
{
    Kind kind = Kind::Other;
    for (const ISC_STATUS code : codes) {
        const Kind k = kindOf(code);
        if (rank(k) < rank(kind))
            kind = k;
    }
    return kind;
}

bool DbErrorKind::endsAttachment(const QList<ISC_STATUS>& codes)
{
    return std::any_of(codes.cbegin(), codes.cend(),
                       [](ISC_STATUS code) { return kindOf(code) == Kind::ConnectionLost || code == isc_shutdown; });
}

QString DbErrorKind::sentence(DbError::Kind kind, const QList<ISC_STATUS>& codes)
{
    switch (kind) {
    case Kind::Value:
        return QStringLiteral("Değer alanın türüne uymuyor ya da alana sığmayacak kadar uzun; kayıt yapılamadı.");
    case Kind::Constraint:
        if (isKeyViolation(codes))
            return QStringLiteral("Bu anahtar değerine sahip bir kayıt zaten var; kayıt yapılamadı.");
        return QStringLiteral("Kayıt veritabanının kurallarına uymuyor (boş bırakılamayan bir alan ya da bağlı "
                              "olduğu bir kayıt eksik); kayıt yapılamadı.");
    case Kind::LockConflict:
        return QStringLiteral("Kayıt başka bir program tarafından değiştirilirken kilitli; işlem yapılamadı.");
    case Kind::ConnectionLost:
        return QStringLiteral("Veritabanı sunucusuyla bağlantı koptu ya da kurulamadı; işlem yapılamadı.");
    case Kind::Storage:
        return QStringLiteral("Veritabanı dosyası okunamadı ya da yazılamadı (disk dolu ya da dosya bozuk "
                              "olabilir); işlem yapılamadı.");
    case Kind::Shutdown: return QStringLiteral("Veritabanı kapatılmış (bakım için kapalı olabilir); işlem yapılamadı.");
    case Kind::Permission:
        return QStringLiteral("Veritabanı kullanıcısının bu işlem için yetkisi yok ya da kullanıcı adı veya "
                              "parolası kabul edilmedi; işlem yapılamadı.");
    case Kind::Cancelled: return QStringLiteral("Veritabanı işlemi iptal edildi.");
    case Kind::Other: break;
    }
    return QStringLiteral("Veritabanı hatası.");
}

} // namespace mv
