/*
 * Keeps a data set's field names and rows in memory and looks a value up by row number and field
 * name.
 */
#include "reports/ReportDataSet.h"

namespace mv::report {

TableDataSet::TableDataSet(QStringList fields, QList<QVariantList> rows)
    : m_fields(std::move(fields)), m_rows(std::move(rows))
{
}

QVariant TableDataSet::value(int row, const QString& field) const
{
    const int column = int(m_fields.indexOf(field, 0));
    int found = column;
    // Only when no field matches exactly does a field with the same letters in other case count.
    if (found < 0)
        for (int i = 0; i < m_fields.size() && found < 0; ++i)
            if (m_fields.at(i).compare(field, Qt::CaseInsensitive) == 0)
                found = i;
    // A negative row, a row past the end, a row too short for the field's column or an unknown
    // field each give an invalid QVariant.
    if (found < 0 || row < 0 || row >= m_rows.size() || found >= m_rows.at(row).size())
        return {};
    return m_rows.at(row).at(found);
}

} // namespace mv::report
