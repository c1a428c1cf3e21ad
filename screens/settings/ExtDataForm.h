#pragma once

#include "settings/ExtTemplate.h"

#include <QString>

#include <array>
#include <optional>

namespace mv {

// What the external data settings screen shows, apart from the widgets and the
// product-type grid: the choices, the number fields and which of them can be changed.
// It holds the rules of the screen: how a template fills it, the enabling rules, the
// checks before a save in their order and with their texts, and the template a save
// writes. Number fields hold whole numbers; 0 is an empty field.
class ExtDataForm {
public:
    enum Separator { Fixed = 0, Semicolon = 1, Tab = 2 };
    static constexpr int ItemCount = ExtTemplate::ItemCount;
    enum ItemIndex { PluCode = 0, Barcode = 1, Name = 2, Price = 3, Expiry = 4 };

    // One item row: "Alan No", "Tümü", "Başlangıç", "Adet".
    struct Item {
        int field = 0;
        bool whole = false;
        int start = 0;
        int count = 0;
        bool fieldEnabled = false;
        bool wholeEnabled = false;
        bool startEnabled = true;
        bool countEnabled = true;
    };

    struct Failure {
        QString message;
        QString focus; // objectName of the field the input focus goes to
    };

    // The starting values: "Sabit", "ANSI", every number empty, no box ticked, with the
    // enabling rules applied.
    ExtDataForm();

    int program = -1; // position in the program list; -1 when none is chosen
    int separator = Fixed;
    int encoding = 0; // 0 "ANSI", 1 "UTF-8"
    QString file;
    std::array<Item, ItemCount> items;
    QString prefix; // "Ön Ek": digits, kept as typed (a prefix keeps its leading zeros)
    int kurus = 0;
    bool expiry = false; // "S.K.Tarihi"
    int standardExpiry = 0;
    bool standardExpiryEnabled = true;
    int shelf = 0; // "Raf", hidden
    int tare = 0;
    int message = 0;
    int skipStart = 0;
    int skipEnd = 0;

    // The user (or the screen) changes a choice; the enabling rules follow.
    void setSeparator(int separator);
    void setWhole(int item, bool whole);
    void setExpiry(bool ticked);
    // The enabling rules for the current choices.
    void applyRules();

    // Opening with an existing template, or choosing a program whose template exists:
    // the choices with their rules, then every stored value, enabled or not.
    static ExtDataForm fromTemplate(const ExtTemplate& tpl);
    // Choosing a program whose template does not exist: "Sabit", the number fields of
    // both pages emptied, the boxes unticked; file and encoding stay.
    void clearForMissingTemplate();

    // The checks of a save in screen order; the first that fails, or nothing.
    std::optional<Failure> check() const;
    // The ExtData values a save writes; the product-type rows are the caller's.
    void storeInto(ExtTemplate& tpl) const;

    static QString alanName(int item) { return QStringLiteral("CeAlan%1").arg(item + 1); }
    static QString basName(int item) { return QStringLiteral("CeBas%1").arg(item + 1); }
    static QString adetName(int item) { return QStringLiteral("CeAdet%1").arg(item + 1); }
};

} // namespace mv
