#pragma once

class gCCmdTarget;
class gCFRef;

// Reads one of the program's own gradient files and hands its gradient to
// whoever asked. The gradients sit above the user interface's manager and
// implement this; until one is installed, such files are not read.
class IGradientFileReader {
public:
    // The id of gradients handed over: the value is the address of an array
    // of gradient pointers that lives only during the call.
    static constexpr int kDataGradients = int(0xff00119e);

    virtual ~IGradientFileReader() = default;
    // Reads the file and, when it reads, tells the target kDataGradients
    // with the sender and an array of its one gradient: 0, or the open or
    // read error (17 for a file that is no gradient file), nothing told.
    virtual int Deliver(const gCFRef& file, gCCmdTarget* target, gCCmdTarget* sender) = 0;

    // The installed reader, or null; the caller keeps it alive while installed.
    static IGradientFileReader* Installed();
    static void Install(IGradientFileReader* reader);
};
