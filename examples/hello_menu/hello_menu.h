// HELLO, a small application built with the TALMOR toolkit: a main menu with hot letters and
// help keys, message frames acknowledged on the button bar, a question with three answers, a
// text file read through DOS with its error report, and a confirmation before leaving.
//
// The application is this one function. It runs on an emulated PC that its caller has booted:
// main.cpp runs it in the terminal, its tests run it headless through the harness.
#pragma once

namespace hello {

// Runs HELLO until the user confirms leaving; gives the exit code (0).
int RunHelloMenu();

}  // namespace hello
