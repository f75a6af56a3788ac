#include "output/file_notes.h"

TFileNotes NotesOf(const TCourse& course) {
  const TRunSettings& s = course.Settings();
  return {"lurdan " LURDAN_VERSION,
          "Lauf mit " + std::to_string(s.Count) + " Rechtecken, Größe " + std::to_string(s.Size) +
              ", Variation " + std::to_string(s.Variation) + ", Mutation " +
              std::to_string(s.Mutation) + ", Startzustand " + std::to_string(course.StartState())};
}
