#!/bin/sh
# strip as Debian's dh_strip calls it for a program: the symbols a program does not need, and
# the notes that compilers and linkers leave in .comment and .note. CMake runs it on every
# binary it installs stripped (CMAKE_STRIP).
exec strip --remove-section=.comment --remove-section=.note --strip-unneeded "$@"
