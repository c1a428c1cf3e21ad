#pragma once

#include "store/Database.h"

#include <QList>
#include <QString>

#include <functional>
#include <optional>

namespace mv {

// A row that another program changed, or deleted, while a card or a bulk change had it
// open. A save writes only over the row it read: when the row changed meanwhile the user
// is shown what changed and nothing is written without a yes; fields the user did not
// change keep the other program's values either way.
//
// A row type takes part through its fields: the label the card shows, the value as the
// user reads it (two values are the same exactly when their texts are), and how a value
// is copied from one row to another.
template <typename Row> struct EditField {
    QString label;
    std::function<QString(const Row&)> text;
    std::function<void(Row& to, const Row& from)> copy;
};

class EditConflict {
public:
    // One field as the card read it and as the database holds it now.
    struct Change {
        QString label;
        QString then;
        QString now;
    };

    // The fields whose value differs between `then` and `now`, in field order.
    template <typename Row>
    static QList<Change> changes(const QList<EditField<Row>>& fields, const Row& then, const Row& now)
    {
        QList<Change> out;
        for (const EditField<Row>& f : fields) {
            const QString a = f.text(then);
            const QString b = f.text(now);
            if (a != b)
                out << Change{f.label, a, b};
        }
        return out;
    }

    // What is written: the row as it is `now`, with the fields the user changed (those
    // where `mine` differs from what the card read, `then`) taken from `mine`.
    template <typename Row>
    static Row merged(const QList<EditField<Row>>& fields, const Row& then, const Row& mine, const Row& now)
    {
        Row out = now;
        for (const EditField<Row>& f : fields)
            if (f.text(mine) != f.text(then))
                f.copy(out, mine);
        return out;
    }

    // Asks the user a question; true on "Evet".
    using Confirm = std::function<bool(const QString& question)>;

    // How a card writes its row over the one it read.
    template <typename Row> struct Writer {
        QString subject; // "Bu ürün", in the questions
        QList<EditField<Row>> fields;
        std::function<std::optional<Row>()> lockNow; // the row now, locked; empty when deleted
        std::function<void(const Row&)> update;      // writes the row
        std::function<void(const Row&)> insert;      // adds it again after a deletion
    };
    enum class Written { Yes, Declined };

    // Writes `mine` over the row the card read (`read`): at once when the row is as it
    // was read; else only after `confirm` says yes to what changed (or to adding a
    // deleted row again; no `confirm` is a no). The fields the user did not change keep
    // what the database holds. The row is locked only while it is compared and written,
    // never while the user is asked: the mark in the shared transaction takes the lock
    // back. The caller commits.
    template <typename Row>
    static Written write(Database& db, const Writer<Row>& w, const Row& read, const Row& mine, const Confirm& confirm)
    {
        Row agreed = read; // the row as the user last agreed to write over it
        for (;;) {
            std::optional<Row> now;
            QList<Change> changed;
            {
                Database::Savepoint mark(db);
                now = w.lockNow();
                if (!now)
                    break;
                changed = changes(w.fields, agreed, *now);
                if (changed.isEmpty()) {
                    w.update(merged(w.fields, read, mine, *now));
                    mark.keep();
                    return Written::Yes;
                }
            }
            if (!confirm || !confirm(changedQuestion(w.subject, changed)))
                return Written::Declined;
            agreed = *now;
        }
        if (!confirm || !confirm(deletedQuestion(w.subject)))
            return Written::Declined;
        w.insert(mine);
        return Written::Yes;
    }

    // The question when `subject` ("Bu ürün") changed since it was read.
    static QString changedQuestion(const QString& subject, const QList<Change>& changes);
    // The question when `subject` was deleted since it was read: add it again?
    static QString deletedQuestion(const QString& subject);
};

} // namespace mv
