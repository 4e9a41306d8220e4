#pragma once

// The fixed texts of the update notes, untranslated. Callers translate them in the context
// "GLanguage" (QCoreApplication::translate).
class GLanguage
{
public:
    enum StringIndex {
        ErrorNetwork = 1,
        ProgramCrashed = 3,
        SendCrashReport = 4,
        NewestVersion = 7,
        RequestsTooFrequent = 8,
    };

    // The text of index; an empty text for a number outside the table.
    static const char* getString(StringIndex index);
};
