#include "screens/common/WindowSetup.h"
#include "store/SharedEngine.h"

#include <QApplication>

#include <gtest/gtest.h>

#include <cstdio>

int main(int argc, char** argv)
{
    // The window beside other programs on one database: the engine in its shared mode
    // before it starts, as the program does; the programs the tests start inherit it.
    QString why;
    if (mv::SharedEngine::use(&why).isEmpty())
        std::fprintf(stderr, "shared engine mode not available: %s\n", why.toLocal8Bit().constData());
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    mv::WindowSetup::apply();
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
