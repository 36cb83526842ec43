// The three standard streams the program writes its lines to and reads nothing from. A process
// may be started with some of them closed; the first file or socket it opened would then take
// their numbers, and its status lines would be written into that.
#pragma once

// Gives each of standard input, output and error that the process was started without a harmless
// stand-in (the null device), so that no file or connection opened later takes its number. Call
// it first thing, before anything is opened. Ends the process with status 1 if it cannot.
void openMissingStandardStreams();

// From now on a write to a pipe or socket whose reader is gone (`demo | true`, a lost X server)
// fails with an error instead of ending the process silently: the run goes on, and a lost
// connection is reported as one. Call it first thing, beside openMissingStandardStreams.
void ignoreLostReaders();
