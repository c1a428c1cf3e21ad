// Benchmark of the operation log screen's three long steps over a large log: listing a
// date range that holds every record (the read, the grid's rows sorted by log number),
// exporting the listed records to a workbook, and preparing the printed log for the
// preview (laying out the pages, then drawing each one as the preview does).
//
//   morvanta-bench-log [--records N]      (default 100 000)

#include "reports/Report.h"
#include "reports/ReportDataSet.h"
#include "screens/common/WindowSetup.h"
#include "screens/log/LogListModel.h"
#include "store/Database.h"
#include "store/LogTable.h"
#include "tools/bench-common/BenchKit.h"
#include "tools/bench-common/BenchShop.h"
#include "workbook/XlsWorkbook.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QImage>
#include <QPainter>
#include <QSortFilterProxyModel>

#include <cstdio>
#include <exception>

using namespace mv;

namespace {

const QDate kFirstDay(2026, 1, 1);

void fill(Database& db, int records)
{
    LogTable log(db);
    for (int i = 1; i <= records; ++i)
        log.insert(
            {i, kFirstDay.addDays(i % 365), QTime(8, 0).addSecs(i % 36000),
             QStringLiteral("192.168.1.%1 IP Numaralı Teraziye %2 Adet Ürün Bilgisi Yüklendi.").arg(i % 250).arg(i)});
    db.commit();
}

int run(int records)
{
    const BenchShop shop;
    Database db(shop.databasePath());
    QElapsedTimer timer;
    timer.start();
    fill(db, records);
    std::printf("filled %d records in %.1f s\n", records, timer.elapsed() / 1000.0);

    // List: the read of the whole range, the model, the grid's sort by log number.
    LogListModel model;
    QSortFilterProxyModel proxy;
    proxy.setSortRole(Qt::EditRole);
    proxy.setSourceModel(&model);
    proxy.sort(LogListModel::LogNo, Qt::AscendingOrder);
    timer.restart();
    model.setRecords(LogTable(db).between(kFirstDay, kFirstDay.addDays(365)));
    const double listSeconds = timer.nsecsElapsed() / 1e9;
    std::printf("list: %d rows in %.3f s\n", model.rowCount(), listSeconds);

    // Export in the grid's order.
    QStringList header;
    for (int c = 0; c < LogListModel::ColumnCount; ++c)
        header << LogListModel::caption(c);
    const QString xls = shop.filePath(QStringLiteral("log.xls"));
    timer.restart();
    XlsWorkbook::write(xls, QStringLiteral("LOG Kayıtları"), header, proxy.rowCount(), [&](int row) {
        const int source = proxy.mapToSource(proxy.index(row, 0)).row();
        QVariantList cells;
        for (int c = 0; c < LogListModel::ColumnCount; ++c)
            cells << model.value(source, c);
        return cells;
    });
    const double exportSeconds = timer.nsecsElapsed() / 1e9;
    std::printf("export: %d rows, %d sheets, %.1f MB in %.3f s\n", proxy.rowCount(),
                XlsWorkbook::sheetCount(proxy.rowCount()), QFileInfo(xls).size() / 1e6, exportSeconds);

    // The printed log: layout, then every page drawn at the preview's page-width scale.
    QStringList fields;
    for (int c = 0; c < LogListModel::ColumnCount; ++c)
        fields << LogListModel::field(c);
    report::TableDataSet rows(fields);
    for (int r = 0; r < model.rowCount(); ++r) {
        QVariantList cells;
        for (int c = 0; c < LogListModel::ColumnCount; ++c)
            cells << model.value(r, c);
        rows.append(cells);
    }
    report::Report report;
    report.loadTemplate(QCoreApplication::applicationDirPath() + QStringLiteral("/LOG.fr3"));
    report.bindDataSet(QStringLiteral("LogListesi"), &rows);
    timer.restart();
    report.prepare();
    const double prepareSeconds = timer.nsecsElapsed() / 1e9;
    const int pages = report.pageCount();
    QImage image(1000, 1414, QImage::Format_RGB32); // an A4 page 1000 pixels wide
    image.setDotsPerMeterX(int(1000 / 0.210));
    image.setDotsPerMeterY(int(1000 / 0.210));
    timer.restart();
    for (int p = 0; p < pages; ++p) {
        image.fill(Qt::white);
        QPainter painter(&image);
        report.drawPage(painter, p);
    }
    const double drawSeconds = timer.nsecsElapsed() / 1e9;
    std::printf("print: %d pages laid out in %.3f s (%.0f pages/s), drawn in %.1f s (%.0f pages/s)\n", pages,
                prepareSeconds, pages / prepareSeconds, drawSeconds, pages / drawSeconds);
    std::printf("peak memory: %.1f MB\n", bench::peakKiB() / 1024.0);
    return 0;
}

} // namespace

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM",
            qgetenv("QT_QPA_PLATFORM").isEmpty() ? QByteArray("offscreen") : qgetenv("QT_QPA_PLATFORM"));
    QApplication app(argc, argv);
    mv::WindowSetup::apply();
    int records = 100000;
    const QStringList args = app.arguments();
    const int at = int(args.indexOf(QStringLiteral("--records")));
    if (at > 0 && at + 1 < args.size())
        records = args.at(at + 1).toInt();
    try {
        return run(records);
    } catch (const std::exception& e) {
        std::fprintf(stderr, "morvanta-bench-log: %s\n", e.what());
        return 1;
    }
}
