#pragma once

// Stands in for the shared native application object. On Linux the Qt event loop is the only
// run loop of the process, so there is nothing of its own to stop: quitting the Qt application
// is what ends the program.
class NativeApplication
{
public:
    // The one application object, created on first use and never freed.
    static NativeApplication* sharedApplication();

    // Stops the native run loop after the current event. No separate loop runs here: no effect.
    void stop(const void* sender);

private:
    NativeApplication() = default;
};
