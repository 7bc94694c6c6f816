#include <QCoreApplication>
#include <QGuiApplication>
#include <gtest/gtest.h>

#include <cstdlib>

// Test programs run during the build (test discovery) and in CI without a
// display: default to the offscreen platform unless the caller chose one.
int main(int argc, char** argv)
{
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    QGuiApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
