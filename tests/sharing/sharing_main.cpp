#include "store/SharedEngine.h"

#include <QCoreApplication>

#include <gtest/gtest.h>

#include <cstdio>

int main(int argc, char** argv)
{
    // As the program does, before the engine starts; the programs the tests start
    // inherit the engine folder.
    QString why;
    if (mv::SharedEngine::use(&why).isEmpty())
        std::fprintf(stderr, "shared engine mode not available: %s\n", why.toLocal8Bit().constData());
    QCoreApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
