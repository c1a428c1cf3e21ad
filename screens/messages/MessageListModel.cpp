/*
 * A table model over a list of messages that setMessages replaces as a whole. Each row shows the
 * message number and the text flattened to one line. The full text is given as the text column's
 * tooltip.
 */
#include "screens/messages/MessageListModel.h"

namespace mv {

void MessageListModel::setMessages(QList<Message> messages)
{
    // The reset brackets the swap so that attached proxies and views drop their old rows before
    // the list changes.
    beginResetModel();
    m_messages = std::move(messages);
    endResetModel();
}

QString MessageListModel::oneLine(const QString& text)
{
    QString line = text;
    // CR LF is replaced first so that it yields one space rather than two; any lone CR or LF then
    // becomes a space. For example, "a\r\nb\nc" becomes "a b c".
    line.replace(QStringLiteral("\r\n"), QStringLiteral(" "));
    line.replace(QLatin1Char('\r'), QLatin1Char(' '));
    line.replace(QLatin1Char('\n'), QLatin1Char(' '));
    return line;
}

int MessageListModel::rowCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : int(m_messages.size());
}

int MessageListModel::columnCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : ColumnCount;
}

QVariant MessageListModel::data(const QModelIndex& index, int role) const
{
    if (!index.isValid() || index.row() >= m_messages.size())
        return {};
    const Message& m = m_messages.at(index.row());
    if (role == Qt::ToolTipRole && index.column() == Mesaj)
        return m.text;
    if (role != Qt::DisplayRole)
        return {};
    switch (index.column()) {
    case MsgId: return m.number; // a number, so the grid sorts it as one
    case Mesaj: return oneLine(m.text);
    default: return {};
    }
}

QVariant MessageListModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (role != Qt::DisplayRole)
        return {};
    // An empty vertical header label keeps the row indicator column without row numbers.
    if (orientation == Qt::Vertical)
        return QString();
    switch (section) {
    case MsgId: return QStringLiteral("Mesaj No");
    case Mesaj: return QStringLiteral("Mesaj");
    default: return {};
    }
}

} // namespace mv
