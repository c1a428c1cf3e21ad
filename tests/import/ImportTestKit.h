#pragma once

#include "feedback/OperationFeedback.h"
#include "settings/ExtTemplate.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <QVariantList>

#include <ostream>

// Readable QString values in failure messages.
inline void PrintTo(const QString& text, std::ostream* os)
{
    *os << '"' << text.toStdString() << '"';
}
inline void PrintTo(const QStringList& list, std::ostream* os)
{
    *os << '[' << list.join(QStringLiteral("\", \"")).toStdString() << ']';
}

namespace mv {
class Database;
}

namespace mv::test {

// Records what an import tells the user; answers every question with `answer`.
class RecordingFeedback : public OperationFeedback {
public:
    bool answer = true;
    QStringList questions;
    QStringList notices;
    QStringList statuses;
    int progressMaximum = -1;
    int progressValue = -1;
    int progressBegun = 0;
    int progressEnded = 0;

    void setStatus(const QString& text) override { statuses << text; }
    void notice(const QString& text) override { notices << text; }
    bool ask(const QString& text) override
    {
        questions << text;
        return answer;
    }
    void beginProgress(int maximum) override
    {
        progressMaximum = maximum;
        ++progressBegun;
    }
    void setProgress(int value) override { progressValue = value; }
    void endProgress() override { ++progressEnded; }
};

// The layout of the data file of the case fixed-positions-every-column: PLU 1-6,
// barcode 7-11 (ONEK02 "2" in front), name 12-31, price 32-39 in kuruş; one header and
// one trailer line; types 27 (weighed) and 28 (counted).
ExtTemplate fixedTemplate(const QString& dataFile);

// The layout of the data file of the case utf8-quotes-and-empty-fields:
// PLU;name;barcode;price;shelf life, whole fields, ONEK02 "27", prices in lira, UTF-8;
// types 27 and 28.
ExtTemplate semicolonTemplate(const QString& dataFile);

// The one place the import tests touch PLUTBL rows themselves. A row is the twelve
// values in the column order of the table (PLUKODU ... DEGISTI).
//
// Reads every product through a connection of its own, so only committed rows count;
// in PLUKODU order.
QList<QVariantList> committedProductRows(const QString& databasePath);
// Inserts the products and commits.
void insertProductRows(Database& db, const QList<QVariantList>& rows);

// A data file of a golden import case (tests/data/import-cases/<case>/<file>); the line
// reader tests read some of them too.
QString caseDataFile(const QString& caseName, const QString& file);

// Adds a product-type row.
void addProductType(ExtTemplate& tpl, const QString& prefix, const QString& type, const QString& barcodeType,
                    const QString& labelNo);

} // namespace mv::test
