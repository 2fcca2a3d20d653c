#include <gtest/gtest.h>

#include <QCoreApplication>

// The Qt and X11 suites need an event loop for what the backend hands to the main thread.
int main(int argc, char** argv) {
    QCoreApplication application(argc, argv);
    testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
