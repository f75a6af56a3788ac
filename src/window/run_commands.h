#pragma once

#include <QString>
#include <optional>

class QWidget;
class TAnnouncer;
class TSearch;
struct TSavedRun;

// Saving the run as it stands, from the main window's picture menu or the history window, and
// choosing a saved run to open. Opening itself is the main window's: it sets the sliders.

inline constexpr char SaveRunText[] = "Lauf speichern unter …";
inline constexpr char OpenRunText[] = "Lauf öffnen …";

// Asks where to save the search's run, or a run kept before, saves it there and says so, or
// why not, to the user.
void SaveRunAs(QWidget* window, const TSearch& search, TAnnouncer& announcer);
void SaveRunAs(QWidget* window, const TSavedRun& run, TAnnouncer& announcer);
// Saves the search's run, or a run kept before, to the file name; what went wrong, in a
// sentence, or empty. Without a run with a generation, nothing is saved.
QString SaveRun(const TSearch& search, const QString& name);
QString SaveRun(const TSavedRun& run, const QString& name);

// Asks which saved run to open, in the pictures folder; none if the user cancels.
std::optional<QString> AskWhichRunToOpen(QWidget* window);
