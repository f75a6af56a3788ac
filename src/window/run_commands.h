#pragma once

#include <QString>
#include <optional>

class QWidget;
class TAnnouncer;
class TSearch;

// Saving the run as it stands, from the main window's picture menu or the history window, and
// choosing a saved run to open. Opening itself is the main window's: it sets the sliders.

inline constexpr char SaveRunText[] = "Lauf speichern unter …";
inline constexpr char OpenRunText[] = "Lauf öffnen …";

// Asks where to save the search's run, saves it there and says so, or why not, to the user.
void SaveRunAs(QWidget* window, const TSearch& search, TAnnouncer& announcer);
// Saves the search's run to the file name; what went wrong, in a sentence, or empty. The search
// must have a run with a generation.
QString SaveRun(const TSearch& search, const QString& name);

// Asks which saved run to open, in the pictures folder; none if the user cancels.
std::optional<QString> AskWhichRunToOpen(QWidget* window);
