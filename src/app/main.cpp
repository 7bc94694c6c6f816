#include <QApplication>
#include <QLabel>

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("RER-UR"));
    QLabel label(QStringLiteral("RER-UR"));
    label.show();
    return app.exec();
}
