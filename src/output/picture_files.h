#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "engine/field_picture.h"

// What both programs write of a run: the picture as PNG from its pixels, or as SVG from the
// shapes it is painted from, which an SVG renderer turns into the same pixels; and the layout
// as CSV. Each returns the file's bytes.

enum class TPictureFormat { Png, Svg };

// SVG for a name ending in ".svg" (in any case), otherwise PNG.
TPictureFormat PictureFormatOf(std::string_view fileName);

// The picture of the best layout of the generation last scored, as the window shows it.
std::string PictureFile(const TFieldPicture& picture, TPictureFormat format);
// The picture of the whole generation last scored; one must have been.
std::string GenerationPictureFile(const TPopulation& population, TPictureFormat format);

std::string Png(const TBitmap& picture);

// The shapes one after another, each as an outline in its pen colour and, inside, its brush.
std::string Svg(const std::vector<TPictureShape>& shapes, int width, int height);

// A header line "left,top,right,bottom", then one rectangle a line in the layout's order; right
// and bottom are exclusive.
std::string Csv(const TLayout& layout);
