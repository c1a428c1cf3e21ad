#pragma once

#include <QList>
#include <QString>
#include <QStringList>
#include <QVariant>

namespace mv::report {

// Rows a data band walks through, by row number and field name.
class ReportDataSet {
public:
    virtual ~ReportDataSet() = default;
    virtual int rowCount() const = 0;
    // The value of `field` (letters compared without regard to case) in row `row`;
    // an invalid QVariant when the data set has no such field.
    virtual QVariant value(int row, const QString& field) const = 0;
};

// A data set held in memory: the field names and the rows in that field order.
class TableDataSet : public ReportDataSet {
public:
    explicit TableDataSet(QStringList fields, QList<QVariantList> rows = {});

    void append(const QVariantList& row) { m_rows << row; }
    int rowCount() const override { return int(m_rows.size()); }
    QVariant value(int row, const QString& field) const override;

private:
    QStringList m_fields;
    QList<QVariantList> m_rows;
};

} // namespace mv::report
