#pragma once

#include "tests/e2e/ScaleRack.h"
#include "tests/support/TestFolder.h"

#include <QMap>
#include <QStringList>

#include <gtest/gtest.h>

#include <memory>

namespace mv::test {

// A shop for the tests of the scales' memory: simulated scales on 127.0.0.2, 127.0.0.3, …
// (active in TERAZITBL, numbered from 1), one more simulated scale kept aside as the
// reference, and a catalogue of products 1 … N whose prices come in generations: the
// price of a product in generation g is the same whenever g comes back.
//
// The catalogue reaches the database either through the price list the next run
// imports (priceList) or straight into PLUTBL (storeCatalogue, for catalogues too large
// to import in a test's time; the price list then holds no line).
class MemoryShop {
public:
    MemoryShop(int scales, int products, const QMap<QString, sim::SimulatorLatency>& latency = {});
    ~MemoryShop();

    const QStringList& ips() const { return m_ips; }
    const TestFolder& folder() const { return m_folder; }
    const ScaleRack& rack() const { return *m_rack; }
    int products() const { return m_products; }

    // The price (kuruş) of product `plu` in generation `g`.
    static int price(int plu, int g);
    // Writes the price list of generation `g` for the next run's import.
    void priceList(int g);
    // A price list of no product: the next run's import changes nothing.
    void emptyPriceList();
    // Writes every product of generation `g` straight into PLUTBL, and an empty price list.
    void storeCatalogue(int g);
    // Sets the prices of products `first` … `last` to generation `g` straight in PLUTBL.
    void storePrices(int first, int last, int g);

    // How many products the scale at `ip` holds at the price of generation `g`.
    int heldAt(const QString& ip, int g) const;
    // Products the scale at `ip` holds.
    int held(const QString& ip) const;

    // Every scale holds exactly what a full load of the catalogue, as the database holds
    // it now, puts into a fresh scale (the reference is loaded through the real driver).
    testing::AssertionResult scalesHoldTheCatalogue();

private:
    int m_products;
    QStringList m_ips;
    QString m_reference;
    std::unique_ptr<ScaleRack> m_rack;
    TestFolder m_folder;
};

} // namespace mv::test
