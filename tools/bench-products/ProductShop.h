#pragma once

#include "tools/bench-common/BenchShop.h"

namespace mv {

class Database;

// The shop of the product list's measurements: a program folder with an empty catalogue,
// the settings and a ";"-separated price list of `lines` products (veri.txt) with its
// template.
class ProductShop {
public:
    explicit ProductShop(int lines);

    const BenchShop& base() const { return m_base; }
    const ProgramFolder& folder() const { return m_base.folder(); }

    // Stores products 1 … `count` and commits.
    static void fill(Database& db, int count);

private:
    BenchShop m_base;
};

} // namespace mv
