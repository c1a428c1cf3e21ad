#pragma once

#include <QList>
#include <QString>

#include <optional>

namespace mv {

class Database;

// One row of MSGTBL: a label message.
struct Message {
    int number = 0; // MSGID
    QString text;   // MESAJ, up to 512 characters
    friend bool operator==(const Message&, const Message&) = default;
};

// The statements on MSGTBL. Writers leave the commit to the caller.
class MessageTable {
public:
    static constexpr int MaxTextLength = 512;

    explicit MessageTable(Database& db) : m_db(db) {}

    // Every message, in the order the database returns them.
    QList<Message> all();
    // The message numbered `number` as the database holds it now; empty when there is none.
    std::optional<Message> find(int number);
    // The same, and the row stays locked against other writers until the transaction ends.
    std::optional<Message> findForUpdate(int number);
    // The messages numbered `numbers` as the database holds them now, in that order; a
    // number without a message is left out and added to `missing` when given.
    QList<Message> current(const QList<int>& numbers, QList<int>* missing = nullptr);
    int count();
    bool numberTaken(int number);
    // Whether a message other than the one numbered `opening` has this number / text.
    bool numberTakenByOther(int number, int opening);
    bool textTakenByOther(const QString& text, int opening);

    void insert(const Message& message);
    // The message numbered `opening` gets the number and text of `message`.
    int update(int opening, const Message& message);
    int remove(int number);
    int removeAll();

private:
    Database& m_db;
};

} // namespace mv
