#pragma once

#include <string>
#include <vector>

#include "engine/field_picture.h"
#include "engine/population.h"
#include "output/file_format.h"
#include "output/file_notes.h"

// The field pictures as files: PNG from their pixels, or SVG from the shapes they are painted
// from, which an SVG renderer turns into the same pixels. Each returns the file's bytes; a
// format other than SVG is PNG.

// The picture of the best layout of the generation last scored, as the window shows it.
std::string PictureFile(const TFieldPicture& picture, TFileFormat format,
                        const TFileNotes& notes = {});
// The picture of the whole generation last scored; one must have been.
std::string GenerationPictureFile(const TPopulation& population, TFileFormat format,
                                  const TFileNotes& notes = {});

// The shapes one after another, each as an outline in its pen colour and, inside, its brush.
std::string ShapesSvg(const std::vector<TPictureShape>& shapes, int width, int height,
                      const TFileNotes& notes = {});
