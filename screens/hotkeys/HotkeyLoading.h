#pragma once

#include "scale/HotkeyLoader.h"

#include <QString>

#include <functional>
#include <utility>

class QWidget;

namespace mv {

struct AppContext;

// Loading hotkey tables into the scales from a window: the question, the scale
// selection when TeraziSecim is "E", then one load per target scale, each with its
// result box. The program stays busy from connecting to disconnecting, result box
// included, so no automatic run connects to a scale meanwhile.
class HotkeyLoading {
public:
    // `caption` is the caption of the asking window's question box; `teraziSecim` the
    // setting as that window read it.
    HotkeyLoading(AppContext& ctx, QWidget* parent, QString caption, QString teraziSecim);

    // The hotkey table screen's load: every target scale receives the tables of the scale
    // numbered `scaleId`, read as the database holds them when that target is loaded.
    // False when the user stopped it before anything was sent.
    bool loadIntoTargets(int scaleId);
    // "Kısayol Bilgilerini Yükle" of the main window: every target scale receives its
    // own stored tables. A target that is no longer in the catalogue gets the stop box.
    bool loadStoredTables();
    // The hotkey table screen's clear: asks, then sends the keys of the shown scale (at
    // `ip`, numbered `scaleId`) as the database holds them now, emptied, into that scale.
    bool clearLoaded(const QString& ip, int scaleId);

    static QString clearQuestion(const QString& ip);

private:
    // The two stored tables of the scale numbered `scaleId`, read now.
    std::pair<HotkeyLoader::Table, HotkeyLoader::Table> storedTables(int scaleId);
    // The question and the scale selection; the target scales to load, in order.
    std::optional<QStringList> chooseTargets();
    HotkeyLoader::Outcome loadOne(const QString& ip, const HotkeyLoader::Table& table1,
                                  const HotkeyLoader::Table& table2, HotkeyLoader::Mode mode);

    AppContext& m_ctx;
    QWidget* m_parent;
    QString m_caption;
    QString m_teraziSecim;
};

} // namespace mv
