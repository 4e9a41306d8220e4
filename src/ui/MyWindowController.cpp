/*
 * Turns closing the native window into ending the program: it logs the request, quits the Qt event
 * loop, hides the window and stops the native application.
 */
#include "MyWindowController.h"

#include "NativeApplication.h"
#include "NativeWindow.h"
#include "SystemLog.h"

#include <QCoreApplication>

MyWindowController::MyWindowController(NativeWindow* window)
    : NativeWindowController(window)
{
}

MyWindowController::~MyWindowController() = default;

bool MyWindowController::windowShouldClose(NativeWindow* sender)
{
    (void)sender;
    SystemLog::write(QStringLiteral("windowShouldClose called"));
    QCoreApplication::quit();
    window()->orderOut();
    NativeApplication::sharedApplication()->stop(this);
    return false;
}
