/*
 * Serves the comparison grid from a list of PluDifference that setDifferences replaces as a whole
 * inside a model reset. The display role gives texts, and the edit role gives PLU codes and prices
 * as numbers.
 */
#include "screens/scales/ScaleDifferenceModel.h"

namespace mv {

void ScaleDifferenceModel::setDifferences(QList<PluDifference> differences)
{
    beginResetModel();
    m_rows = std::move(differences);
    endResetModel();
}

int ScaleDifferenceModel::rowCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : int(m_rows.size());
}

int ScaleDifferenceModel::columnCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : ColumnCount;
}

QVariant ScaleDifferenceModel::data(const QModelIndex& index, int role) const
{
    // Every role other than display and edit gives an empty value.
    if (!index.isValid() || (role != Qt::DisplayRole && role != Qt::EditRole))
        return {};
    const PluDifference& d = m_rows.at(index.row());
    const bool shown = role == Qt::DisplayRole;
    // An absent price leaves the cell empty in both roles. A present one shows ScaleComparison's
    // text, or a number in the edit role, where 1250 kurus becomes 12.5.
    const auto price = [shown](std::optional<qint32> kurus) -> QVariant {
        if (!kurus)
            return {};
        return shown ? QVariant(ScaleComparison::priceText(kurus)) : QVariant(double(*kurus) / 100);
    };
    switch (index.column()) {
    case Durum: return ScaleComparison::kindText(d.kind);
    case PluKodu: return d.pluCode;
    case UrunAdi: return d.name;
    case KatalogFiyati: return price(d.cataloguePrice);
    case TeraziFiyati: return price(d.scalePrice);
    default: return {};
    }
}

QVariant ScaleDifferenceModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole)
        return QAbstractTableModel::headerData(section, orientation, role);
    static const char* const titles[] = {"Durum", "PLU Kodu", "Ürün Adı", "Katalog Fiyatı", "Terazi Fiyatı"};
    // A section outside the five columns gets no title.
    return section >= 0 && section < ColumnCount ? QString::fromUtf8(titles[section]) : QVariant();
}

} // namespace mv
