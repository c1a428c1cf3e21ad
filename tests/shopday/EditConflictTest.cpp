// Cards and the bulk change beside another program on the same database: a save writes
// only over the row it read. What the other program changed meanwhile is shown, nothing
// is written without a yes, and the fields the user did not change keep the other
// program's values.

#include "screens/messages/MessageCardSave.h"
#include "screens/products/BulkChangeSave.h"
#include "screens/products/ProductCard.h"
#include "screens/scales/ScaleCardSave.h"
#include "store/Database.h"
#include "store/MessageTable.h"
#include "store/ProductTable.h"
#include "store/ScaleRecords.h"
#include "tests/support/AppFixture.h"
#include "tests/support/SampleProduct.h"
#include "tests/support/ScreenKit.h"

#include <QLineEdit>
#include <QtTest/QTest>

#include <gtest/gtest.h>

#include <functional>
#include <optional>

using namespace mv;
using namespace mv::test;

namespace {

class EditConflictTest : public ::testing::Test {
protected:
    EditConflictTest()
    {
        app.start();
        app.addProduct(701, QStringLiteral("DANA KIYMA"), QStringLiteral("420"));
        app.addProduct(702, QStringLiteral("KUZU PİRZOLA"), QStringLiteral("610"));
    }

    // The other program: a connection of its own that commits what it does.
    void otherProgram(const std::function<void(Database&)>& change)
    {
        Database other(app.folder.databasePath());
        change(other);
        other.commit();
    }

    std::optional<Product> stored(qint32 code)
    {
        Database reader(app.folder.databasePath());
        return ProductTable(reader).find(code);
    }

    AppFixture app;
};

void setPrice(Database& db, qint32 code, const char* price)
{
    Product p = *ProductTable(db).find(code);
    p.fiyat = Decimal4::parse(QString::fromLatin1(price));
    ProductTable(db).update(p);
}

struct CardCase {
    const char* name;
    // What the other program does while the card is open: nothing, a price, a deletion.
    enum Other { Nothing, NewPrice, Deleted } other;
    const char* typedName;      // typed into "Ürün Adı"; null: not touched
    const char* typedPrice;     // typed into "Fiyatı"; null: not touched
    std::optional<bool> answer; // the question's answer; empty: no question expected
    bool accepted;
    std::optional<Product> expected; // the stored row after the save; empty: none
};

Product row(const char* name, const char* price, const char* changed = "E")
{
    Product p = test::sampleProduct(701, QString::fromUtf8(name), Decimal4::parse(QString::fromLatin1(price)).value());
    p.degisti = QString::fromLatin1(changed);
    return p;
}

} // namespace

TEST_F(EditConflictTest, TheProductCardWritesOnlyOverTheRowItRead)
{
    const CardCase cases[] = {
        {"nobody else", CardCase::Nothing, "DANA KIYMA YAĞSIZ", nullptr, std::nullopt, true,
         row("DANA KIYMA YAĞSIZ", "420")},
        {"another price, no", CardCase::NewPrice, "DANA KIYMA YAĞSIZ", nullptr, false, false,
         row("DANA KIYMA", "444.44")},
        {"another price, yes: the name is mine, the price theirs", CardCase::NewPrice, "DANA KIYMA YAĞSIZ", nullptr,
         true, true, row("DANA KIYMA YAĞSIZ", "444.44")},
        {"both changed the price, yes", CardCase::NewPrice, nullptr, "500", true, true, row("DANA KIYMA", "500")},
        {"deleted, yes: added again", CardCase::Deleted, "DANA KIYMA YAĞSIZ", nullptr, true, true,
         row("DANA KIYMA YAĞSIZ", "420", "")},
        {"deleted, no", CardCase::Deleted, "DANA KIYMA YAĞSIZ", nullptr, false, false, std::nullopt},
    };
    for (const CardCase& c : cases) {
        SCOPED_TRACE(c.name);
        otherProgram([](Database& db) {
            ProductTable(db).remove(701);
            ProductTable(db).insert(row("DANA KIYMA", "420", ""));
        });
        ProductCard card(*app.ctx, app.window.get());
        card.setSaveCaption(ProductCard::changeCaption());
        card.setSaveEnabled(true);
        card.showProduct(*ProductTable(*app.db).find(701));
        app.db->commit();
        card.show();

        if (c.other == CardCase::NewPrice)
            otherProgram([](Database& db) { setPrice(db, 701, "444.44"); });
        else if (c.other == CardCase::Deleted)
            otherProgram([](Database& db) { ProductTable(db).remove(701); });

        if (c.typedName)
            typeInto(&card, QStringLiteral("CeUrunAdi"), QString::fromUtf8(c.typedName));
        if (c.typedPrice)
            typeInto(&card, QStringLiteral("CurFiyati"), QString::fromLatin1(c.typedPrice));
        if (c.answer)
            app.dialogs.answer(*c.answer);
        const qsizetype asked = app.dialogs.texts(QStringLiteral("ask")).size();
        app.guard->run(&card, [&card] { card.save(); });

        EXPECT_EQ(app.dialogs.texts(QStringLiteral("ask")).size() - asked, c.answer ? 1 : 0);
        EXPECT_EQ(card.result() == QDialog::Accepted, c.accepted);
        EXPECT_EQ(stored(701), c.expected);
        // No row lock is left behind, whatever the answer: another program writes at once.
        otherProgram([](Database& db) {
            db.setStatementLimit(1);
            setPrice(db, 702, "611");
        });
    }
    const QStringList asked = app.dialogs.texts(QStringLiteral("ask"));
    ASSERT_FALSE(asked.isEmpty());
    EXPECT_TRUE(asked.first().startsWith(
        QStringLiteral("Bu ürün, siz açtıktan sonra başka bir program tarafından değiştirildi:\rFiyatı: 444,44  "
                       "(siz açtığınızda 420)\r")))
        << asked.first().toStdString();
    EXPECT_EQ(asked.last(),
              QStringLiteral("Bu ürün, siz açtıktan sonra başka bir program tarafından silindi.\rSizin bilgilerinizle "
                             "yeniden eklensin mi?"));
}

TEST_F(EditConflictTest, TheBulkChangeAsksOnlyAboutTheFieldsItWrites)
{
    const QList<Product> listed = ProductTable(*app.db).all();
    app.db->commit();
    // Meanwhile: a new price for 701, a new name for 702.
    otherProgram([](Database& db) {
        setPrice(db, 701, "444.44");
        Product p = *ProductTable(db).find(702);
        p.pluAdi = QStringLiteral("KUZU PİRZOLA (YENİ)");
        ProductTable(db).update(p);
    });

    BulkChangeSave::Input department;
    department.department = true;
    department.departmentValue = 28;
    BulkChangeSave::Input price;
    price.price = true;
    price.priceValue = *Decimal4::parse(QStringLiteral("300"));

    QStringList asked;
    const auto answer = [&asked](bool yes) {
        return [&asked, yes](const QString& question) {
            asked << question;
            return yes;
        };
    };
    // The department was changed by nobody: written without a question, the other
    // program's price and name kept.
    BulkChangeSave::Result r =
        BulkChangeSave::save(*app.db, *app.log, department, listed, QLatin1Char(','), answer(false));
    EXPECT_TRUE(r.saved);
    EXPECT_TRUE(asked.isEmpty());
    EXPECT_EQ(stored(701)->fiyat, Decimal4::parse(QStringLiteral("444.44")));
    EXPECT_EQ(stored(701)->dept, 28);
    EXPECT_EQ(stored(702)->pluAdi, QStringLiteral("KUZU PİRZOLA (YENİ)"));

    // The price of 701 was changed since it was listed: asked; no writes nothing.
    r = BulkChangeSave::save(*app.db, *app.log, price, listed, QLatin1Char(','), answer(false));
    EXPECT_FALSE(r.saved);
    EXPECT_TRUE(r.message.isEmpty());
    ASSERT_EQ(asked.size(), 1);
    EXPECT_TRUE(asked.first().contains(QStringLiteral("701 DANA KIYMA - Fiyatı: 444,44 (listelendiğinde 420)")))
        << asked.first().toStdString();
    EXPECT_FALSE(asked.first().contains(QStringLiteral("702"))) << "702's price was not changed";
    EXPECT_EQ(stored(701)->fiyat, Decimal4::parse(QStringLiteral("444.44")));
    EXPECT_EQ(stored(702)->fiyat, Decimal4::parse(QStringLiteral("610")));

    // Yes writes the price over both; a product deleted meanwhile is left out and named.
    otherProgram([](Database& db) { ProductTable(db).remove(702); });
    r = BulkChangeSave::save(*app.db, *app.log, price, listed, QLatin1Char(','), answer(true));
    EXPECT_TRUE(r.saved);
    EXPECT_EQ(r.gone, QList<qint32>{702});
    EXPECT_EQ(stored(701)->fiyat, Decimal4::parse(QStringLiteral("300")));
    EXPECT_FALSE(stored(702));
}

TEST_F(EditConflictTest, TheScaleAndMessageCardsKeepWhatTheOtherProgramChanged)
{
    ScaleRecords records(*app.db);
    records.create({1, QStringLiteral("192.168.1.20"), QStringLiteral("KASAP"), Scale::activeState(), QString()});
    MessageTable(*app.db).insert({3, QStringLiteral("TAZE")});
    app.db->commit();
    const Scale scaleRead = *records.scales().find(1);
    const Message messageRead = *MessageTable(*app.db).find(3);
    app.db->commit();
    otherProgram([](Database& db) {
        db.run(QStringLiteral("UPDATE TERAZITBL SET TRZADI=? WHERE ID=?"), {QStringLiteral("ŞARKÜTERİ"), 1});
        db.run(QStringLiteral("UPDATE MSGTBL SET MESAJ=? WHERE MSGID=?"), {QStringLiteral("GÜNLÜK"), 3});
    });

    QStringList asked;
    const auto yes = [&asked](const QString& q) {
        asked << q;
        return true;
    };
    // The scale: the user made it passive; the other program's name stays.
    ScaleCardSave::Input scale{false, 1, QStringLiteral("KASAP"), QStringLiteral("192.168.1.20"), 1, scaleRead};
    EXPECT_TRUE(ScaleCardSave::save(records, scale, yes).saved);
    // The message: the user renumbered it; the other program's text stays.
    MessageCardSave::Input message{false, 3, QStringLiteral("4"), QStringLiteral("TAZE"), messageRead};
    EXPECT_TRUE(MessageCardSave::save(*app.db, message, yes).saved);

    ASSERT_EQ(asked.size(), 2);
    EXPECT_TRUE(asked[0].startsWith(QStringLiteral("Bu terazi, siz açtıktan sonra başka bir program tarafından "
                                                   "değiştirildi:\rTerazi Adı: ŞARKÜTERİ  (siz açtığınızda KASAP)")))
        << asked[0].toStdString();
    EXPECT_TRUE(asked[1].startsWith(QStringLiteral("Bu mesaj, siz açtıktan sonra başka bir program tarafından "
                                                   "değiştirildi:\rMesaj: GÜNLÜK  (siz açtığınızda TAZE)")))
        << asked[1].toStdString();
    Database reader(app.folder.databasePath());
    EXPECT_EQ(ScaleTable(reader).find(1), (Scale{1, QStringLiteral("192.168.1.20"), QStringLiteral("ŞARKÜTERİ"),
                                                 Scale::passiveState(), QString()}));
    EXPECT_EQ(MessageTable(reader).all(), (QList<Message>{{4, QStringLiteral("GÜNLÜK")}}));
}
