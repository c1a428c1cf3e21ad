/*
 * Serves the product list from a QList<Product> through Qt's table model interface. kColumns holds
 * each Column's caption, width and visibility, indexed by the enum. value() gives typed cells,
 * text() turns them into display strings using the stored decimal separator, and data() routes
 * each role to one of these. headerData gives the captions and, for column sizing, a widest-number
 * hint built from longestValue().
 */
#include "screens/products/ProductListModel.h"

#include "screens/common/GridCells.h"
#include "screens/products/ProductTexts.h"

#include <QBrush>
#include <QColor>

namespace mv {

namespace {

struct ColumnDef {
    const char* caption;
    int width;
    bool shown;
};

// Entries follow the Column enum one to one, so a new column needs an entry at the same position;
// a width of -1 means the column has no width of its own.
const ColumnDef kColumns[ProductListModel::ColumnCount] = {
    {"Seç", 55, true},    {"PLU", 60, true},       {"Barkod No", 90, true},  {"Ürün Adı", 200, true},
    {"Fiyat", 60, true},  {"Ürün Tipi", 85, true}, {"S.K.Tarihi", 95, true}, {"Dara", 60, true},
    {"Mesaj", 65, true},  {"Etiket No", 90, true}, {"Etiket", 65, false},    {"Güncellendi", 105, true},
    {"URTIP", -1, false}, {"BARTIP", -1, false},   {"DEPT", -1, false},      {"DEGISTI", 80, false},
};

QVariant number(const std::optional<qint32>& v)
{
    // An empty optional becomes an invalid QVariant, which text() then shows as an empty string.
    return v ? QVariant(*v) : QVariant();
}

QVariant decimal(const std::optional<Decimal4>& v)
{
    return v ? QVariant(v->toDouble()) : QVariant();
}

// Characters of a whole number's text.
int length(qint64 v)
{
    // Starts at 1 for the last digit, or 2 with a minus sign, then adds one for each further
    // division by 10. The negative case divides before negating. Example: -123 gives n = 2 and m =
    // 12, then n = 3 and m = 1, then n = 4, which is the length of "-123".
    int n = v < 0 ? 2 : 1;
    for (qint64 m = v < 0 ? -(v / 10) : v / 10; m > 0; m /= 10)
        ++n;
    return n;
}

int length(const std::optional<qint32>& v)
{
    return v ? length(*v) : 0;
}

// Characters of a decimal's text (Decimal4::toText).
int length(const std::optional<Decimal4>& v)
{
    if (!v)
        return 0;
    const qint64 magnitude = v->units() < 0 ? -v->units() : v->units();
    // The sign is counted apart from the whole part because that part can be 0, as for a negative
    // value below one.
    int n = length(magnitude / Decimal4::Scale) + (v->units() < 0 ? 1 : 0);
    qint64 fraction = magnitude % Decimal4::Scale;
    // Trailing fraction zeros are dropped from a start of four digits. Example: a fraction of 2500
    // loses two zeros, leaving 2 digits, and 1 more is added for the separator.
    if (fraction != 0) {
        int digits = 4;
        for (; fraction % 10 == 0; fraction /= 10)
            --digits;
        n += 1 + digits;
    }
    return n;
}

} // namespace

void ProductListModel::setProducts(QList<Product> products, QChar separator)
{
    // Both the rows and the separator change inside the reset, because text() depends on both and
    // views query again only after endResetModel.
    beginResetModel();
    m_products = std::move(products);
    m_separator = separator;
    endResetModel();
}

QString ProductListModel::caption(int column)
{
    // Any out-of-range column gives an empty caption, so callers can pass any header section.
    return column >= 0 && column < ColumnCount ? QString::fromUtf8(kColumns[column].caption) : QString();
}

int ProductListModel::width(int column)
{
    return column >= 0 && column < ColumnCount ? kColumns[column].width : -1;
}

bool ProductListModel::isShown(int column)
{
    return column >= 0 && column < ColumnCount && kColumns[column].shown;
}

int ProductListModel::rowCount(const QModelIndex& parent) const
{
    // The table is flat: a valid parent has no rows.
    return parent.isValid() ? 0 : int(m_products.size());
}

int ProductListModel::columnCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : ColumnCount;
}

QVariant ProductListModel::value(int row, int column) const
{
    // at() requires a valid row; data() checks the row before calling.
    const Product& p = m_products.at(row);
    switch (column) {
    case PluKodu: return p.pluKodu;
    case Barkodu: return number(p.barkodu);
    case PluAdi: return p.pluAdi;
    case Fiyat: return decimal(p.fiyat);
    // UrunTip, Etno and Degisim are texts worked out by ProductTexts, not stored members.
    case UrunTip: return ProductTexts::productType(p);
    case RafOmru: return number(p.rafOmru);
    case Dara: return decimal(p.dara);
    case Mesaj1: return number(p.mesaj1);
    case EtiketNo: return number(p.etiketNo);
    case Etno: return ProductTexts::labelPattern(p);
    case Degisim: return ProductTexts::changed(p);
    case UrTip: return number(p.urTip);
    case BarTip: return number(p.barTip);
    case Dept: return number(p.dept);
    case Degisti: return p.degisti;
    default: return {};
    }
}

QString ProductListModel::text(int row, int column) const
{
    const Product& p = m_products.at(row);
    switch (column) {
    // Secim stays empty because the MarksProxy above the model supplies the marks.
    case Secim: return {};
    // Decimals go through ProductTexts::decimal with the chosen separator; converting the double
    // QVariant to a string would always use a dot.
    case Fiyat: return ProductTexts::decimal(p.fiyat, m_separator);
    case Dara: return ProductTexts::decimal(p.dara, m_separator);
    default: {
        const QVariant v = value(row, column);
        return v.isValid() ? v.toString() : QString();
    }
    }
}

QVariant ProductListModel::data(const QModelIndex& index, int role) const
{
    // The row check keeps a stale index from reaching m_products.at().
    if (!index.isValid() || index.row() >= m_products.size())
        return {};
    const int column = index.column();
    switch (role) {
    case Qt::DisplayRole: return column == Secim ? QVariant() : QVariant(text(index.row(), column));
    case Qt::EditRole: return value(index.row(), column);
    case Qt::BackgroundRole: return QBrush(QColor(0xE4, 0xF8, 0xDC)); // light green
    case Qt::TextAlignmentRole: {
        const QVariant v = value(index.row(), column);
        // Alignment follows the typed value: int and double cells align right, while an empty
        // number cell, an invalid QVariant, aligns left.
        const bool numeric = column != Secim && (v.typeId() == QMetaType::Int || v.typeId() == QMetaType::Double);
        return int((numeric ? Qt::AlignRight : Qt::AlignLeft) | Qt::AlignVCenter);
    }
    default: return {};
    }
}

int ProductListModel::longestValue(int column) const
{
    int longest = 0;
    for (const Product& p : m_products) {
        switch (column) {
        case PluKodu: longest = qMax(longest, length(p.pluKodu)); break;
        case Barkodu: longest = qMax(longest, length(p.barkodu)); break;
        case Fiyat: longest = qMax(longest, length(p.fiyat)); break;
        case RafOmru: longest = qMax(longest, length(p.rafOmru)); break;
        case Dara: longest = qMax(longest, length(p.dara)); break;
        case Mesaj1: longest = qMax(longest, length(p.mesaj1)); break;
        case EtiketNo: longest = qMax(longest, length(p.etiketNo)); break;
        case UrTip: longest = qMax(longest, length(p.urTip)); break;
        case BarTip: longest = qMax(longest, length(p.barTip)); break;
        case Dept: longest = qMax(longest, length(p.dept)); break;
        // A text column returns 0 at the first product. With no products the loop never runs, so
        // every column gives 0.
        default: return 0;
        }
    }
    return longest;
}

QVariant ProductListModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    // Rows show no numbers: the vertical header returns empty text.
    if (orientation == Qt::Vertical)
        return role == Qt::DisplayRole ? QVariant(QString()) : QVariant();
    // The view asks for this role to size a column to its longest number.
    if (role == GridCells::WidestTextRole)
        return GridCells::widestNumber(longestValue(section));
    if (role == Qt::DisplayRole)
        return caption(section);
    if (role == Qt::BackgroundRole)
        return QBrush(QColor(0xFF, 0xDC, 0xB0)); // light orange
    return {};
}

} // namespace mv
