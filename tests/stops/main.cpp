#include "app/TerminationSignals.h"

#include <QCoreApplication>

#include <gtest/gtest.h>

int main(int argc, char** argv)
{
    // As the program does, before any thread: a SIGTERM reaches the signal descriptor only.
    mv::TerminationSignals::blockTerminationSignals();
    QCoreApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    // The watchdog runs a thread: its deaths are watched in a fresh process.
    ::testing::FLAGS_gtest_death_test_style = "threadsafe";
    return RUN_ALL_TESTS();
}
