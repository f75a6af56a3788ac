#pragma once

// Both programs call this first thing in main. A process started with standard input, output or
// error closed would hand that number to the next file it opens (Qt's display connection, say),
// and every warning meant for standard error would then go into that file. Each of the three
// that is closed is opened on /dev/null instead.
void OpenClosedStandardStreams();
