#pragma once

#include <QList>
#include <QString>
#include <QStringList>
#include <QVariantList>

#include <optional>

namespace mv {

class Database;

// One row of TERAZITBL.
struct Scale {
    int id = 0;
    QString ip;       // TRZIP, dotted form
    QString name;     // TRZADI
    QString state;    // DURUM: "0" active, "1" passive
    QString dataTime; // VERIZAMANI, always written empty

    static QString activeState() { return QStringLiteral("0"); }
    static QString passiveState() { return QStringLiteral("1"); }
    bool isActive() const { return state == activeState(); }
    friend bool operator==(const Scale&, const Scale&) = default;
};

// The statements on TERAZITBL. Writers leave the commit to the caller.
class ScaleTable {
public:
    explicit ScaleTable(Database& db) : m_db(db) {}

    // Every scale, in the order the database returns them.
    QList<Scale> all();
    // The scale numbered `id` as the database holds it now; empty when there is none.
    std::optional<Scale> find(int id);
    // The same, and the row stays locked against other writers until the transaction ends.
    std::optional<Scale> findForUpdate(int id);
    // The active scales in ascending TRZIP order: the target scale list.
    QList<Scale> active();
    QStringList activeIps();
    int activeCount();
    int count();

    // The next scale number from P_TERAZI; every call uses one up.
    int drawNumber();
    // Whether a scale already has this IP.
    bool ipTaken(const QString& ip);
    // Whether a scale other than `id` has this IP.
    bool ipTakenByOther(const QString& ip, int id);

    // The positional insert; VERIZAMANI is stored empty.
    void insert(const Scale& scale);
    // TRZIP, TRZADI and DURUM of the scale `scale.id`.
    void update(const Scale& scale);
    void setState(int id, const QString& state);
    void remove(int id);
    void removeAll();

private:
    QList<Scale> read(const QString& sql, const QVariantList& values = {});

    Database& m_db;
};

} // namespace mv
