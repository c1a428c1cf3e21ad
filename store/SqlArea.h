#pragma once

#include <QByteArray>
#include <QList>
#include <QString>
#include <QVariant>

#include <ibase.h>
#include <memory>
#include <vector>

namespace mv {

// The values of one statement as the Firebird client exchanges them (an XSQLDA): the
// parameters bound to it, or the columns of the row it returned.
//
// Parameters are handed over in the form of their value, and the engine converts them
// to the column's type as it converts a literal: a Decimal4 as its whole number of
// ten-thousandths (so NUMERIC(18,4) is bound exactly), a text in Windows-1254. Columns
// come back typed: integers as int or qlonglong, NUMERIC with up to four decimals as
// Decimal4, texts decoded from Windows-1254, dates and times as QDate and QTime.
class SqlArea {
public:
    SqlArea();
    ~SqlArea();
    SqlArea(const SqlArea&) = delete;
    SqlArea& operator=(const SqlArea&) = delete;

    XSQLDA* get() { return m_area.get(); }
    // Number of values the engine described.
    int count() const { return m_area->sqld; }
    // After a describe: true when the area was too small and has been made large enough
    // (the caller describes again).
    bool grow();

    // After describing the parameters: keeps the types and lengths they were declared
    // with, which bind() replaces by the values' own.
    void keepDeclared();
    // Binds `values` in order, replacing the described parameter types by the values' own.
    // A text longer than its parameter's declared length (or than the engine's 16-bit
    // length field, for a parameter of another type) raises a DbError of kind Value
    // naming the parameter, as the engine refuses such a text; only blanks beyond the
    // length are dropped, as the engine drops them.
    void bind(const QVariantList& values);

    // Makes room for the described columns; call once after describing.
    void allocateColumns();
    QString columnName(int i) const;
    QVariant value(int i) const;

private:
    struct Free {
        void operator()(XSQLDA* area) const;
    };
    void reserve(int vars);
    char* slot(int i);

    // A parameter as the statement declares it.
    struct Declared {
        short type = 0;
        short length = 0;
    };

    std::unique_ptr<XSQLDA, Free> m_area;
    std::vector<char> m_data;
    std::vector<short> m_null;
    std::vector<qsizetype> m_offsets;
    std::vector<Declared> m_declared;
};

} // namespace mv
