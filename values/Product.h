#pragma once

#include "values/Decimal4.h"

#include <QString>
#include <QtGlobal>

#include <optional>

namespace mv {

// A product as the catalogue keeps it: one row of PLUTBL, typed. Number columns the
// database holds as NULL stay empty.
struct Product {
    qint32 pluKodu = 0;
    std::optional<qint32> barkodu;
    std::optional<qint32> dept;
    QString pluAdi;
    std::optional<Decimal4> fiyat;
    std::optional<qint32> urTip; // 4 weighed, 10 counted
    std::optional<qint32> barTip;
    std::optional<Decimal4> dara;
    std::optional<qint32> rafOmru;
    std::optional<qint32> mesaj1;
    std::optional<qint32> etiketNo; // label ordinal 1-10
    QString degisti;                // "E" once changed after it was first stored

    static constexpr qint32 Weighed = 4;
    static constexpr qint32 Counted = 10;

    bool isChanged() const { return degisti == QLatin1String("E"); }
    friend bool operator==(const Product&, const Product&) = default;
};

} // namespace mv
