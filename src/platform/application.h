#pragma once

// Gives the running QApplication the program's look: one widget style on every desktop, and
// the Tahoma fonts the window's texts are set in.
void SetUpApplication();
