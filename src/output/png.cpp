/*
 * Encodes an image as PNG in memory; notes are set on a copy, since setText changes its image and
 * the caller's is const.
 */
#include "output/png.h"

#include <QBuffer>

std::string PngOf(const QImage& image, const TFileNotes& notes) {
  QByteArray bytes;
  QBuffer device(&bytes);
  device.open(QIODevice::WriteOnly);
  if (notes.Empty()) {
    image.save(&device, "PNG");
  } else {
    QImage noted = image;
    noted.setText("Software", QString::fromStdString(notes.Software));
    noted.setText("Description", QString::fromStdString(notes.Description));
    noted.save(&device, "PNG");
  }
  return bytes.toStdString();
}
