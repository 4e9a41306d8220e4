/*
 * Hands out one lazily created application object whose stop request does nothing.
 */
#include "NativeApplication.h"

NativeApplication* NativeApplication::sharedApplication()
{
    static NativeApplication* application = new NativeApplication; // lives until the process ends
    return application;
}

void NativeApplication::stop(const void* sender)
{
    (void)sender;
}
