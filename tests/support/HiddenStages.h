#pragma once

#include "PartialOutput.h"

// Stages written under hidden names, as on a file system without unnamed files, while it lives.
class HiddenStages
{
public:
    explicit HiddenStages(bool hidden) { PartialOutput::setUnnamedFilesAllowed(!hidden); }
    ~HiddenStages() { PartialOutput::setUnnamedFilesAllowed(true); }
    HiddenStages(const HiddenStages&) = delete;
    HiddenStages& operator=(const HiddenStages&) = delete;
};
