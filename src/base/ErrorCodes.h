#pragma once

// The system's result codes. Every operation that can fail returns one of
// these as an int; kErrNone means success. ReportError shows the text of kErrGeneric for any
// code outside this range.
enum EErrorCode : int {
    kErrNone = 0,             // "Success!"
    kErrGeneric = 1,          // "Generic Failure."
    kErrHandled = 2,          // "Handled result."
    kErrCompleted = 3,        // "Operation completed successfully"
    kErrCancelled = 4,        // "User has cancelled operation."
    kErrOutOfMemory = 5,      // "Not enough memory to perform action."
    kErrBadParam = 6,         // "Bad parameter has been passed."
    kErrBusy = 7,             // object busy or in use already
    kErrInvalidObject = 8,    // call made to an invalid object
    kErrFileNotFound = 9,     // a file could not be located
    kErrNotImplemented = 10,  // the function has not been written yet
    kErrPreference = 11,      // a system preference couldn't be read/written
    kErrOutOfRange = 12,      // a parameter was out of sensible range
    kErrBufferOverrun = 13,   // a buffer has been accessed past its end
    kErrFileOpen = 14,        // error opening the requested file
    kErrFileClose = 15,       // error closing a file stream
    kErrFileReadWrite = 16,   // error reading/writing a file stream
    kErrInvalidFile = 17,     // the file being accessed is invalid
    kErrFileExists = 18,      // the target file already existed
    kErrPathName = 19,        // error returning a path name
    kErrTextResource = 20,    // error parsing a text resource file
    kErrResourceWrite = 21,   // error writing a binary resource file
    kErrResourceNotFound = 22,// a requested resource was not found
    kErrResourceRead = 23,    // error reading a binary resource file
    kErrCreateObject = 24,    // error creating an object
    kErrDamagedObject = 25,   // the object being accessed is damaged
    kErrBadTaste = 26,        // "Whatever you did, it was in really bad taste, ..."
    kErrNetworkNonFatal = 27, // a network operation failed, not fatal
    kErrNetworkFatal = 28,    // a network error, networking probably gone
    kErrDuplicateKey = 29,    // key already present in the dictionary
    kErrBadCompare = 30,      // dictionary compare callback gave an invalid result
    kErrKeyNotFound = 31,     // no element with that key in the dictionary
    kErrCodeCount = 32        // number of codes that have a text
};
