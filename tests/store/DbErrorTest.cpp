// How a database error is told apart and told to the user: the kind comes from the
// engine's status codes alone, and the user reads a Turkish sentence for it first, the
// engine's own text after it.

#include "store/Database.h"
#include "store/DbError.h"
#include "store/DbErrorKind.h"
#include "store/FbStatus.h"
#include "store/ProductTable.h"
#include "tests/support/TestFolder.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <vector>

using namespace mv;
using Kind = DbError::Kind;

namespace {

// Packs the address of a C string into one slot of the vector, the form in which a status vector
// carries an isc_arg_string argument. String literals keep that address valid for as long as the
// test runs.
ISC_STATUS text(const char* s)
{
    return ISC_STATUS(reinterpret_cast<intptr_t>(s));
}

// A status vector as the engine fills one: (argument kind, value) pairs up to isc_arg_end.
FbStatus statusOf(const std::vector<ISC_STATUS>& vector)
{
    FbStatus status;
    // Writes the vector from the start of FbStatus's vector. Every case ends in isc_arg_end, which
    // is where readers of a status vector stop.
    std::copy(vector.begin(), vector.end(), status.vector());
    return status;
}

} // namespace

TEST(DbErrorKind, EachStatusVectorIsToldByItsCodes)
{
    // Only fills string arguments of the vectors; no file at this path is opened.
    const char* file = "/dukkan/Data.FDB";
    // Each row pairs a vector as the engine would report it with the kind and the opening of the
    // user's text it must give. Within Constraint, the two duplicate rows share one sentence, and
    // not-null, foreign key and check share another.
    const struct {
        const char* what;
        std::vector<ISC_STATUS> vector;
        Kind kind;
        const char* sentence;        // how what the user reads begins
        // Defaults to false. It is set only for the lost connections, the finished shutdown and
        // the cancel that came with a broken connection; a shutdown still in progress leaves it
        // false.
        bool endsAttachment = false; // no later call on the attachment can succeed
    } cases[] = {
        {"update conflict",
         {isc_arg_gds, isc_deadlock, isc_arg_gds, isc_update_conflict, isc_arg_gds, isc_concurrent_transaction,
          isc_arg_number, 1234, isc_arg_end},
         Kind::LockConflict,
         "Kayıt başka bir program tarafından değiştirilirken kilitli"},
        {"lock timeout",
         {isc_arg_gds, isc_lock_timeout, isc_arg_gds, isc_obj_in_use, isc_arg_string, text("PLUTBL"), isc_arg_end},
         Kind::LockConflict,
         "Kayıt başka bir program tarafından değiştirilirken kilitli"},
        {"lock conflict without waiting",
         {isc_arg_gds, isc_lock_conflict, isc_arg_end},
         Kind::LockConflict,
         "Kayıt başka bir program tarafından değiştirilirken kilitli"},
        {"duplicate key",
         {isc_arg_gds, isc_unique_key_violation, isc_arg_string, text("INTEG_2"), isc_arg_string, text("PLUTBL"),
          isc_arg_end},
         Kind::Constraint,
         "Bu anahtar değerine sahip bir kayıt zaten var"},
        {"duplicate in a unique index",
         {isc_arg_gds, isc_no_dup, isc_arg_string, text("RDB$4"), isc_arg_end},
         Kind::Constraint,
         "Bu anahtar değerine sahip bir kayıt zaten var"},
        {"not null",
         {isc_arg_gds, isc_not_valid_for, isc_arg_string, text("column"), isc_arg_string,
          text("\"PLUTBL\".\"PLUKODU\""), isc_arg_string, text("*** null ***"), isc_arg_end},
         Kind::Constraint,
         "Kayıt veritabanının kurallarına uymuyor"},
        {"foreign key",
         {isc_arg_gds, isc_foreign_key, isc_arg_string, text("FK_1"), isc_arg_string, text("HKEYTBL"), isc_arg_gds,
          isc_foreign_key_target_doesnt_exist, isc_arg_end},
         Kind::Constraint,
         "Kayıt veritabanının kurallarına uymuyor"},
        {"check",
         {isc_arg_gds, isc_check_constraint, isc_arg_string, text("CHK_1"), isc_arg_string, text("PLUTBL"),
          isc_arg_end},
         Kind::Constraint,
         "Kayıt veritabanının kurallarına uymuyor"},
        {"conversion",
         {isc_arg_gds, isc_convert_error, isc_arg_string, text("12A"), isc_arg_end},
         Kind::Value,
         "Değer alanın türüne uymuyor ya da alana sığmayacak kadar uzun"},
        {"string truncation",
         {isc_arg_gds, isc_dsql_error, isc_arg_gds, isc_sqlerr, isc_arg_number, -303, isc_arg_gds, isc_arith_except,
          isc_arg_gds, isc_string_truncation, isc_arg_gds, isc_trunc_limits, isc_arg_number, 36, isc_arg_number, 40,
          isc_arg_end},
         Kind::Value,
         "Değer alanın türüne uymuyor ya da alana sığmayacak kadar uzun"},
        {"numeric overflow",
         {isc_arg_gds, isc_arith_except, isc_arg_gds, isc_numeric_out_of_range, isc_arg_end},
         Kind::Value,
         "Değer alanın türüne uymuyor ya da alana sığmayacak kadar uzun"},
        {"disk full",
         {isc_arg_gds, isc_io_error, isc_arg_string, text("write"), isc_arg_string, text(file), isc_arg_gds,
          isc_io_write_err, isc_arg_unix, ENOSPC, isc_arg_end},
         Kind::Storage,
         "Veritabanı dosyası okunamadı ya da yazılamadı"},
        {"read-only database",
         {isc_arg_gds, isc_read_only_database, isc_arg_end},
         Kind::Storage,
         "Veritabanı dosyası okunamadı ya da yazılamadı"},
        {"corrupt",
         {isc_arg_gds, isc_db_corrupt, isc_arg_string, text(file), isc_arg_end},
         Kind::Storage,
         "Veritabanı dosyası okunamadı ya da yazılamadı"},
        {"network error",
         {isc_arg_gds, isc_network_error, isc_arg_string, text("kasa1"), isc_arg_gds, isc_net_read_err, isc_arg_end},
         Kind::ConnectionLost,
         "Veritabanı sunucusuyla bağlantı koptu",
         true},
        {"server gone",
         {isc_arg_gds, isc_net_write_err, isc_arg_end},
         Kind::ConnectionLost,
         "Veritabanı sunucusuyla bağlantı koptu",
         true},
        {"connection shut down",
         {isc_arg_gds, isc_att_shutdown, isc_arg_end},
         Kind::ConnectionLost,
         "Veritabanı sunucusuyla bağlantı koptu",
         true},
        {"connection lost",
         {isc_arg_gds, isc_lost_db_connection, isc_arg_end},
         Kind::ConnectionLost,
         "Veritabanı sunucusuyla bağlantı koptu",
         true},
        {"database shut down",
         {isc_arg_gds, isc_shutdown, isc_arg_string, text(file), isc_arg_end},
         Kind::Shutdown,
         "Veritabanı kapatılmış",
         true},
        // The attachment works on until the shutdown is done.
        {"database shutdown in progress",
         {isc_arg_gds, isc_shutinprog, isc_arg_string, text(file), isc_arg_end},
         Kind::Shutdown,
         "Veritabanı kapatılmış"},
        {"no permission",
         {isc_arg_gds, isc_no_priv, isc_arg_string, text("INSERT"), isc_arg_string, text("TABLE"), isc_arg_string,
          text("PLUTBL"), isc_arg_end},
         Kind::Permission,
         "Veritabanı kullanıcısının bu işlem için yetkisi yok"},
        {"cancelled", {isc_arg_gds, isc_cancelled, isc_arg_end}, Kind::Cancelled, "Veritabanı işlemi iptal edildi"},
        // The stop's cancel wins the kind, but the connection is gone all the same.
        {"cancelled as the connection broke",
         {isc_arg_gds, isc_cancelled, isc_arg_gds, isc_net_read_err, isc_arg_end},
         Kind::Cancelled,
         "Veritabanı işlemi iptal edildi",
         true},
        {"table unknown",
         {isc_arg_gds, isc_dsql_error, isc_arg_gds, isc_sqlerr, isc_arg_number, -204, isc_arg_gds,
          isc_dsql_relation_err, isc_arg_gds, isc_random, isc_arg_string, text("OLMAYAN"), isc_arg_end},
         Kind::Other,
         "Veritabanı hatası."},
        // A fault of the database outweighs the value it was writing.
        {"a value written to a full disk",
         {isc_arg_gds, isc_convert_error, isc_arg_string, text("12A"), isc_arg_gds, isc_io_error, isc_arg_cstring, 5,
          text("write-and-more"), isc_arg_string, text(file), isc_arg_gds, isc_io_write_err, isc_arg_end},
         Kind::Storage,
         "Veritabanı dosyası okunamadı ya da yazılamadı"},
    };
    // Each row is checked twice: through the DbError built from it and through the static
    // DbErrorKind::endsAttachment over the same code list.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const FbStatus status = statusOf(c.vector);
        const DbError e(status);
        EXPECT_EQ(e.kind(), c.kind);
        // Every row opens with isc_arg_gds, so vector[1] is its first code. For the update
        // conflict that is isc_deadlock, even though isc_update_conflict follows, and codes() must
        // keep it at the front.
        EXPECT_EQ(e.codes().first(), c.vector[1]);
        EXPECT_TRUE(e.hasCode(c.vector[1]));
        // refusesValue holds for exactly the Value and Constraint kinds. It is false for lock,
        // storage, connection, shutdown, permission, cancel and other errors.
        EXPECT_EQ(e.refusesValue(), c.kind == Kind::Value || c.kind == Kind::Constraint);
        EXPECT_EQ(DbErrorKind::endsAttachment(e.codes()), c.endsAttachment);
        // Turkish first, then the engine's own text.
        EXPECT_FALSE(e.engineText().isEmpty());
        // engineText must be the text FbStatus itself renders from the same vector. It is not
        // empty even for a bare code with no arguments.
        EXPECT_EQ(e.engineText(), status.text());
        EXPECT_TRUE(e.text().startsWith(QString::fromUtf8(c.sentence))) << e.what();
        // The user's text closes with a space and the engine's text in parentheses, as "<sentence>
        // (<engine text>)". For Other, the sentence ends in a period before that.
        EXPECT_TRUE(e.text().endsWith(QStringLiteral(" (") + e.engineText() + QLatin1Char(')'))) << e.what();
        // what() carries the same full text, encoded as UTF-8.
        EXPECT_EQ(e.text(), QString::fromUtf8(e.what()));
    }
    // Every code of a vector in order, past an argument of any form.
    const DbError full(statusOf(cases[std::size(cases) - 1].vector));
    // The last row holds a string, then a counted string, then another string. isc_arg_cstring
    // takes two slots (the length 5 and a pointer). Stepping over each argument by its own width
    // leaves just the three isc_arg_gds codes, in order.
    EXPECT_EQ(full.codes(), (QList<ISC_STATUS>{isc_convert_error, isc_io_error, isc_io_write_err}));
}

TEST(DbError, TheEnginesOwnRefusalsAreToldApartByTheirCodes)
{
    // db and clerk are two attachments to the same fresh database file.
    test::TestFolder folder;
    Database db(folder.databasePath());
    // A user of the shop who has no rights of their own.
    Database clerk(folder.databasePath(), QStringLiteral("KASIYER"), QStringLiteral("parola"));
    // Left uncommitted, but db's own later statements see it, which is what makes the
    // duplicate-code row collide.
    db.run(QStringLiteral("INSERT INTO PLUTBL (PLUKODU, PLUADI) VALUES (?, ?)"), {1, QStringLiteral("ELMA")});
    // on is a reference, so each row chooses the attachment that runs its statement. The clerk's
    // rows are refused for rights, not for data.
    const struct {
        const char* what;
        Database& on;
        const char* sql;
        // Bound to the ? markers in order. A QVariant typed int but holding nothing passes an SQL
        // NULL as the product code.
        QVariantList values;
        Kind kind;
        // Checked with hasCode, which finds the code anywhere in the vector, so a code reported
        // after a more general one still matches.
        ISC_STATUS code;
    } cases[] = {
        {"a second product with the same code",
         db,
         "INSERT INTO PLUTBL (PLUKODU, PLUADI) VALUES (?, ?)",
         {1, QStringLiteral("ARMUT")},
         Kind::Constraint,
         isc_unique_key_violation},
        {"a product without a code",
         db,
         "INSERT INTO PLUTBL (PLUKODU, PLUADI) VALUES (?, ?)",
         {QVariant(QMetaType::fromType<int>()), QStringLiteral("AYVA")},
         Kind::Constraint,
         isc_not_valid},
        {"a text that is no number",
         db,
         "SELECT CAST(? AS INTEGER) FROM RDB$DATABASE",
         {QStringLiteral("12A")},
         Kind::Value,
         isc_convert_error},
        {"a table that is not there", db, "SELECT * FROM OLMAYAN_TABLO", {}, Kind::Other, isc_dsql_error},
        {"a user who may not read the products",
         clerk,
         "SELECT COUNT(*) FROM PLUTBL",
         {},
         Kind::Permission,
         isc_no_priv},
        {"a user who may not create a table",
         clerk,
         "CREATE TABLE MV_DENEME (A INTEGER)",
         {},
         Kind::Permission,
         isc_dyn_no_priv},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        try {
            // The SQL texts are plain ASCII, so reading them as Latin-1 gives the same text.
            c.on.run(QString::fromLatin1(c.sql), c.values);
            // Reached only if run returned normally; every row must be refused.
            ADD_FAILURE() << "the engine took it";
        } catch (const DbError& e) {
            EXPECT_EQ(e.kind(), c.kind) << e.what();
            EXPECT_TRUE(e.hasCode(c.code)) << e.what();
            EXPECT_FALSE(e.engineText().isEmpty());
            EXPECT_TRUE(e.text().endsWith(QStringLiteral(" (") + e.engineText() + QLatin1Char(')'))) << e.what();
        }
    }
    // The transaction goes on after each of them.
    db.commit();
    // Only the ELMA row. None of the refused statements left a row behind, and db's transaction
    // still took the commit.
    EXPECT_EQ(ProductTable(db).count(), 1);
}
