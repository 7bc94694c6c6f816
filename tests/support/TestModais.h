#pragma once
// Modal windows block their caller; window tests answer them from a timer.
#include <QApplication>
#include <QStringList>
#include <QTimer>
#include <QWidget>

#include <functional>

// Runs `acao` on the modal window once it is up.
inline void QuandoModalAbrir(std::function<void(QWidget*)> acao)
{
    auto* timer = new QTimer;
    timer->setInterval(10);
    QObject::connect(timer, &QTimer::timeout, [timer, acao] {
        if (QWidget* modal = QApplication::activeModalWidget()) {
            timer->stop();
            timer->deleteLater();
            acao(modal);
        }
    });
    timer->start();
}

// Closes every modal window while it lives and keeps their classes.
struct FechaModais {
    QTimer timer;
    QStringList classes;
    FechaModais()
    {
        QObject::connect(&timer, &QTimer::timeout, [this] {
            if (QWidget* w = QApplication::activeModalWidget()) {
                classes << QString::fromLatin1(w->metaObject()->className());
                w->close();
            }
        });
        timer.start(50);
    }
};
