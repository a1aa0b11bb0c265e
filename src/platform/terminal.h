#pragma once

// What the command-line program needs to know about the terminal it runs in.
namespace Terminal {

// Whether standard error is an interactive terminal: progress is drawn there only then, so that logs and pipes
// receive no carriage returns or escape sequences.
bool standardErrorIsTerminal();

// Width of the terminal on standard error in characters; 80 when it cannot be told.
int standardErrorColumns();

// Lets writes to a closed pipe fail with an error instead of ending the program.
void ignoreBrokenPipe();

} // namespace Terminal
