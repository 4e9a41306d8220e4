/*
 * Looks up the source text of a fixed message. QT_TRANSLATE_NOOP only marks each string for
 * extraction in the context "GLanguage" and returns it untranslated.
 */
#include "GLanguage.h"

#include <QtGlobal>

#include <map>

const char* GLanguage::getString(StringIndex index)
{
    // Built once, on the first call; a function-local static is initialised thread-safely.
    static const std::map<StringIndex, const char*> stringsMap = {
        {ErrorNetwork, QT_TRANSLATE_NOOP("GLanguage", "Error network, please check your connection!")},
        {ProgramCrashed, QT_TRANSLATE_NOOP("GLanguage", "The program gets crashed.")},
        {SendCrashReport, QT_TRANSLATE_NOOP("GLanguage", "Please send the crash report to the developer. (%1)")},
        {NewestVersion, QT_TRANSLATE_NOOP("GLanguage", "is currently the newest version available.")},
        {RequestsTooFrequent, QT_TRANSLATE_NOOP("GLanguage", "Requests are too frequent, please try again later.")},
    };
    const auto found = stringsMap.find(index);
    // An index missing from the map, such as 2, yields "".
    return found == stringsMap.end() ? "" : found->second;
}
