#pragma once

#include <QApplication>
#include <QPointer>
#include <QTimer>
#include <QWidget>
#include <QtTest>

#include <functional>

// Runs action on the next modal dialog once it is shown (the caller then opens the dialog with
// exec(), which blocks until the action closes it). Fails the running test when no dialog comes.
inline void whenModalShown(std::function<void(QWidget*)> action)
{
    auto* poll = new QTimer;
    auto waited = std::make_shared<int>(0);
    QObject::connect(poll, &QTimer::timeout, poll, [poll, waited, action] {
        QWidget* dialog = QApplication::activeModalWidget();
        if (dialog && dialog->isVisible()) {
            poll->stop();
            poll->deleteLater();
            action(dialog);
        } else if (++*waited > 500) {
            poll->stop();
            poll->deleteLater();
            QFAIL("no modal dialog was shown");
        }
    });
    poll->start(10);
}

template <typename T>
T* child(QObject* parent, const char* name)
{
    T* found = parent->findChild<T*>(QLatin1String(name));
    if (!found)
        qFatal("missing child %s", name);
    return found;
}
