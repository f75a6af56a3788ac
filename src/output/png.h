#pragma once

#include <QImage>
#include <string>

#include "output/file_notes.h"

// The one PNG encoder: the image's pixels as the bytes of a PNG file, with the notes, if any,
// in text chunks ("Software", "Description").
std::string PngOf(const QImage& image, const TFileNotes& notes = {});
