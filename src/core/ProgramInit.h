#pragma once

// Sets up the log at start and writes the run's first lines: the operating system, the
// processor, the memory and the program's own file.
class ProgramInit
{
public:
    ProgramInit();
    ~ProgramInit();

    // Once per process, on the GUI thread, before any other thread of the program logs.
    void init();

    static ProgramInit* sm_instance;

private:
    void initLogger();
    void getCpuInfo();
    void getMemoryInfo();
};
