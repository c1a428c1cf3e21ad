#pragma once

#include "store/MessageTable.h"

#include <QAbstractTableModel>
#include <QList>

namespace mv {

// The rows of the message list grid: "Mesaj No" and "Mesaj".
class MessageListModel : public QAbstractTableModel {
    Q_OBJECT
public:
    enum Column { MsgId, Mesaj, ColumnCount };

    explicit MessageListModel(QObject* parent = nullptr) : QAbstractTableModel(parent) {}

    void setMessages(QList<Message> messages);
    const Message& message(int row) const { return m_messages.at(row); }

    // A text as one grid line: its line breaks shown as spaces.
    static QString oneLine(const QString& text);

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;

private:
    QList<Message> m_messages;
};

} // namespace mv
