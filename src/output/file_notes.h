#pragma once

#include <string>

#include "engine/course.h"

// What a picture or plot saved from the window says of the run it shows, for people who find
// the file later: PNG keeps it in text chunks, SVG in its title and description. Empty notes
// write nothing, as the trace's files have none.
struct TFileNotes {
  std::string Software;     // "lurdan 1.01"
  std::string Description;  // the settings the run was created with and its start state

  bool Empty() const { return Software.empty() && Description.empty(); }
};

TFileNotes NotesOf(const TCourse& course);
